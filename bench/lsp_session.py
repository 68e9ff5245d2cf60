#!/usr/bin/env python3
"""Drives irtl-lsp through one editing session over a source file, for the benchmarks.

  lsp_session.py SERVER SOURCE OUT.json symbols
      opens SOURCE, waits for its diagnostics, asks for its symbols; the server's peak memory
      and the time of each step go to OUT.json
  lsp_session.py SERVER SOURCE OUT.json hover ROUNDS
      opens SOURCE, then asks for hovers over its first token and over its last one, in
      batches of 200 sent at once (so that what is timed is the server's answer, not the
      waiting between messages), ROUNDS batches each, taking turns; the fastest batch of each,
      per hover, goes to OUT.json
  lsp_session.py SERVER SOURCE OUT.json open ROUNDS
      opens SOURCE under a new name and closes it again, ROUNDS times, each open timed to its
      diagnostics; beside each, the same text in a notification that the server reads and
      drops, timed to the answer of a request sent after it: what reading the JSON costs. The
      fastest of each goes to OUT.json
  lsp_session.py SERVER SOURCE OUT.json copy CHANGES
      opens SOURCE (which copies a large file), changes it CHANGES times, each change timed to
      its diagnostics, then asks for its preview twice; the time of each step and the bytes the
      server has read by then (its rchar) go to OUT.json
  lsp_session.py [--utf-8] SERVER SOURCE OUT.json line ROUNDS
      opens SOURCE, timed to its diagnostics, then asks at its last token for hovers, semantic
      tokens of a range and inlay hints of a range, each in batches of 200 sent at once, and
      types a character there, timed to the diagnostics; ROUNDS of each, taking turns, the
      fastest of each (per request for the batches) to OUT.json

The source's bytes go to the server as the PC glyphs they stand for (cp437), as an editor sends
them; with --utf-8 they are UTF-8 text, sent as it is (characters beyond U+FFFF take two of the
protocol's UTF-16 units). Plain standard library only.
"""
import json
import os
import resource
import subprocess
import sys
import time


class Session:
    def __init__(self, server):
        self.process = subprocess.Popen([server], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.next_id = 0

    def send(self, message):
        self.send_body(json.dumps(message).encode("utf-8"))

    def send_body(self, body):
        self.process.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.process.stdin.flush()

    def receive(self):
        length = None
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise SystemExit("the server ended the session")
            line = line.strip()
            if not line:
                break
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                length = int(value)
        return json.loads(self.process.stdout.read(length))

    def request(self, method, params):
        self.next_id += 1
        self.send({"jsonrpc": "2.0", "id": self.next_id, "method": method, "params": params})
        while True:
            message = self.receive()
            if message.get("id") == self.next_id and "method" not in message:
                if "error" in message:
                    raise SystemExit(f"{method} failed: {message['error']}")
                return message.get("result")

    def batch(self, method, params, count):
        """Sends `count` requests at once, then takes their answers."""
        first = self.next_id + 1
        for _ in range(count):
            self.next_id += 1
            self.send({"jsonrpc": "2.0", "id": self.next_id, "method": method, "params": params})
        answered = 0
        while answered < count:
            message = self.receive()
            if "method" not in message and first <= message.get("id", 0) <= self.next_id:
                if "error" in message:
                    raise SystemExit(f"{method} failed: {message['error']}")
                answered += 1

    def answer(self, method, params):
        """Sends a request and waits for its answer, an error or not."""
        self.next_id += 1
        self.send({"jsonrpc": "2.0", "id": self.next_id, "method": method, "params": params})
        while True:
            message = self.receive()
            if message.get("id") == self.next_id and "method" not in message:
                return message

    def bytes_read(self):
        with open(f"/proc/{self.process.pid}/io", encoding="ascii") as stream:
            for line in stream:
                name, _, value = line.partition(":")
                if name == "rchar":
                    return int(value)
        return None

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def wait_for(self, method):
        while True:
            message = self.receive()
            if message.get("method") == method:
                return message

    def end(self):
        self.request("shutdown", None)
        self.notify("exit", None)
        self.process.stdin.close()
        code = self.process.wait()
        if code != 0:
            raise SystemExit(f"the server ended with exit code {code}")


def position_of(text, offset):
    line = text.count("\n", 0, offset)
    start = text.rfind("\n", 0, offset) + 1
    return {"line": line, "character": len(text[start:offset].encode("utf-16-le")) // 2}


def open_document(session, uri, text):
    """Opens the document and waits for its diagnostics; returns the seconds that took."""
    before = time.perf_counter()
    session.notify("textDocument/didOpen", {"textDocument": {
        "uri": uri, "languageId": "irtl", "version": 1, "text": text}})
    session.wait_for("textDocument/publishDiagnostics")
    return time.perf_counter() - before


def time_opens(session, source, text, rounds):
    """The fastest open of `text` to its diagnostics, and the fastest reading of the same text
    in a notification the server drops."""
    directory, name = os.path.split(os.path.abspath(source))
    opens, reads = [], []
    for round_ in range(rounds):
        uri = f"file://{directory}/{round_}-{name}"
        document = {"uri": uri, "languageId": "irtl", "version": 1, "text": text}
        # The messages are made before the clock starts: only the server is timed.
        opening = json.dumps({"jsonrpc": "2.0", "method": "textDocument/didOpen",
                              "params": {"textDocument": document}}).encode("utf-8")
        dropped = json.dumps({"jsonrpc": "2.0", "method": "$/irtlBenchDropped",
                              "params": {"textDocument": document}}).encode("utf-8")
        asked = {"textDocument": {"uri": uri}, "position": {"line": 0, "character": 0}}
        before = time.perf_counter()
        session.send_body(opening)
        session.wait_for("textDocument/publishDiagnostics")
        opens.append(time.perf_counter() - before)
        session.notify("textDocument/didClose", {"textDocument": {"uri": uri}})
        session.answer("textDocument/hover", asked)
        before = time.perf_counter()
        session.send_body(dropped)
        session.answer("textDocument/hover", asked)
        reads.append(time.perf_counter() - before)
    return {"open": min(opens), "read_json": min(reads)}


def time_copy(session, uri, text, changes):
    """Opens the document, changes it `changes` times and asks for its preview twice."""
    result = {}
    result["open"] = open_document(session, uri, text)
    result["read_open"] = session.bytes_read()
    lines = text.count("\n")
    spent = []
    for version in range(2, changes + 2):
        # A word typed at the end of the text.
        change = {"range": {"start": {"line": lines, "character": 0},
                            "end": {"line": lines, "character": 0}}, "text": "x"}
        before = time.perf_counter()
        session.notify("textDocument/didChange", {
            "textDocument": {"uri": uri, "version": version}, "contentChanges": [change]})
        session.wait_for("textDocument/publishDiagnostics")
        spent.append(time.perf_counter() - before)
    result["change"] = min(spent)
    result["change_slowest"] = max(spent)
    result["read_changes"] = session.bytes_read()
    for round_ in (1, 2):
        before = time.perf_counter()
        preview = session.request("workspace/executeCommand",
                                  {"command": "irtl.preview", "arguments": [uri]})
        result[f"preview{round_}"] = time.perf_counter() - before
        result[f"read_preview{round_}"] = session.bytes_read()
    result["display_size"] = preview["size"]
    return result


def time_line(session, uri, text, rounds):
    """Requests at the last token of the text, and a character typed there."""
    result = {}
    result["open"] = open_document(session, uri, text)
    offset = text.rfind("[")
    if offset < 0:
        raise SystemExit("the source holds no token")
    place = position_of(text, offset + 1)
    after = {"line": place["line"], "character": place["character"] + 2}
    document = {"uri": uri}
    asked = {
        "hover": ("textDocument/hover", {"textDocument": document, "position": place}),
        "semantic_range": ("textDocument/semanticTokens/range",
                           {"textDocument": document, "range": {"start": place, "end": after}}),
        "inlay_range": ("textDocument/inlayHint",
                        {"textDocument": document, "range": {"start": place, "end": after}}),
    }
    batch = 200
    times = {name: [] for name in asked}
    changes = []
    version = 1
    for _ in range(rounds):
        for name, (method, params) in asked.items():
            before = time.perf_counter()
            session.batch(method, params, batch)
            times[name].append((time.perf_counter() - before) / batch)
        # A character typed at the place, and taken away again in the next round.
        for typed, end in (("x", place), ("", {"line": place["line"],
                                                "character": place["character"] + 1})):
            version += 1
            change = {"range": {"start": place, "end": end}, "text": typed}
            before = time.perf_counter()
            session.notify("textDocument/didChange", {
                "textDocument": {"uri": uri, "version": version}, "contentChanges": [change]})
            session.wait_for("textDocument/publishDiagnostics")
            changes.append(time.perf_counter() - before)
    for name, spent in times.items():
        result[name] = min(spent)
    result["change"] = min(changes)
    return result


def main():
    arguments = sys.argv[1:]
    encoding = "cp437"
    if arguments and arguments[0] == "--utf-8":
        encoding = "utf-8"
        arguments = arguments[1:]
    server, source, output, mode = arguments[:4]
    extra = arguments[4:]
    with open(source, "rb") as stream:
        text = stream.read().decode(encoding)
    uri = "file://" + os.path.abspath(source)
    session = Session(server)
    session.request("initialize", {"processId": None, "rootUri": None, "capabilities": {}})
    session.notify("initialized", {})
    if mode in ("open", "copy", "line"):
        if mode == "open":
            result = time_opens(session, source, text, int(extra[0]))
        elif mode == "copy":
            result = time_copy(session, uri, text, int(extra[0]))
        else:
            result = time_line(session, uri, text, int(extra[0]))
        finish(session, result, output)
        return
    result = {"open": open_document(session, uri, text)}
    opened = time.perf_counter()
    document = {"uri": uri}
    if mode == "symbols":
        symbols = session.request("textDocument/documentSymbol", {"textDocument": document})
        result["symbols"] = time.perf_counter() - opened
        result["symbol_count"] = len(symbols)
    elif mode == "hover":
        rounds = int(extra[0])
        places = {"top": text.find("["), "end": text.rfind("[")}
        if places["top"] < 0:
            raise SystemExit("the source holds no token")
        batch = 200
        params = {name: {"textDocument": document, "position": position_of(text, offset + 1)}
                  for name, offset in places.items()}
        times = {name: [] for name in places}
        for _ in range(rounds):
            for name in places:
                before = time.perf_counter()
                session.batch("textDocument/hover", params[name], batch)
                times[name].append((time.perf_counter() - before) / batch)
        for name, spent in times.items():
            result["hover_" + name] = min(spent)
    else:
        raise SystemExit("unknown mode " + mode)
    finish(session, result, output)


def finish(session, result, output):
    session.end()
    # The peak of the server, the only child waited for.
    result["peak_kib"] = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    with open(output, "w", encoding="utf-8") as stream:
        json.dump(result, stream)
    print(json.dumps(result))


if __name__ == "__main__":
    main()
