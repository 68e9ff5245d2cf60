#!/usr/bin/env python3
"""Turns the files bench/run.sh leaves in its directory into the results table.

Reads meta.txt, caseN.json (bench/timing.py's exports and bench/lsp_session.py's), rss.txt,
html.txt and gif.txt; prints the table and writes it, with the machine facts, to results.md.
Plain standard library only.
"""
import json
import os
import statistics
import sys

RSS_TOLERANCE_KIB = 256
RSS_LIMIT_KIB = 8 * 1024


def load_meta(directory):
    meta = {}
    path = os.path.join(directory, "meta.txt")
    if os.path.exists(path):
        with open(path, encoding="utf-8", errors="replace") as stream:
            for line in stream:
                key, _, value = line.rstrip("\n").partition("=")
                meta[key] = value
    return meta


def load_fastest(directory, name):
    """The fastest run in seconds of each command of NAME.json, in command order; None if missing."""
    path = os.path.join(directory, name + ".json")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as stream:
        results = json.load(stream)["results"]
    return [min(result["times"]) for result in results]


def load_rss(directory):
    rss = {}
    path = os.path.join(directory, "rss.txt")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as stream:
            for line in stream:
                words = line.split()
                if not words:
                    continue
                if words[1:] == ["failed"]:
                    rss[words[0]] = None
                else:
                    rss[words[0]] = statistics.median(int(word) for word in words[1:])
    return rss


def load_html(directory):
    """html.txt's lines "NAME PAGE_BYTES TEXT_BYTES ROWS HEAD_BYTES", by name (None where it
    failed)."""
    sizes = {}
    path = os.path.join(directory, "html.txt")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as stream:
            for line in stream:
                words = line.split()
                if len(words) == 5 and int(words[3]) > 0:
                    sizes[words[0]] = tuple(int(word) for word in words[1:])
                elif words:
                    sizes[words[0]] = None
    return sizes


def load_gif_sizes(directory):
    """gif.txt's lines "NAME GIF_BYTES PNG_BYTES", by name (None where it failed)."""
    sizes = {}
    path = os.path.join(directory, "gif.txt")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as stream:
            for line in stream:
                words = line.split()
                if len(words) == 3:
                    sizes[words[0]] = (int(words[1]), int(words[2]))
                elif words:
                    sizes[words[0]] = None
    return sizes


def seconds(value):
    return f"{value:.4f}" if value < 1 else f"{value:.3f}"


def verdict(ok):
    return "yes" if ok else "NO"


def build_rows(directory, meta):
    mid = meta.get("mid_mib", "?")
    rows = []

    def missing(case, what, reference, target, why="failed or not run"):
        rows.append([case, what, "-", reference, why, target, "-"])

    def against(case, what, name, reference, limit):
        target = f"<= {limit:g}x"
        fastest = load_fastest(directory, name)
        if fastest is None or len(fastest) < 2:
            missing(case, what, reference, target)
            return
        ratio = fastest[0] / fastest[1]
        rows.append([case, what, seconds(fastest[0]), f"{reference} {seconds(fastest[1])} s",
                     f"{ratio:.2f}x", target, verdict(ratio <= limit)])

    against("1", f"irtc, {mid} MiB of display art", "case1", "cat", 1.7)
    fastest = load_fastest(directory, "case1")
    if fastest is not None and len(fastest) >= 3:
        rows.append(["1", "the same beside its I/O floor (two reads, 32 KiB writes)",
                     seconds(fastest[0]), f"io_floor {seconds(fastest[2])} s",
                     f"{fastest[0] / fastest[2]:.2f}x", "-", "-"])
        rows.append(["1", "the I/O floor beside cat", seconds(fastest[2]),
                     f"cat {seconds(fastest[1])} s", f"{fastest[2] / fastest[1]:.2f}x", "-",
                     "-"])
    against("2", f"irtc, {mid} MiB token-dense source (~1,300 distinct tokens)", "case2", "cat",
            4.0)
    converted = meta.get("converted_mib", "?")
    tokens = int(meta.get("converted_tokens", "0") or 0)
    against("10", f"irtc, {converted} MiB of ANSI art converted by ans2irtl ({tokens:,} tokens)",
            "case10", "cat", 3.0)

    counts = [int(word) for word in meta.get("label_counts", "").split()]
    for name, names, limit in (("case3", "names of 2 to 8 bytes", 1.5),
                               ("case3long", "names of 14 to 17 bytes", 1.3)):
        fastest = load_fastest(directory, name)
        if fastest is None or len(fastest) != len(counts) + 1:
            missing("3", f"irtc, labels, {names}", "empty source", f"<= {limit:g}x")
            continue
        # run.sh runs the largest count first and the empty source last.
        empty = fastest[-1]
        per_label = {}
        for count, spent in sorted(zip(reversed(counts), fastest[:-1])):
            per_label[count] = (spent - empty) / count
            rows.append(["3", f"irtc, {count:,} labels, {names}", seconds(spent),
                         f"empty source {seconds(empty)} s",
                         f"{per_label[count] * 1e6:.3f} us per label", "-", "-"])
        low, high = min(counts), max(counts)
        middle = sorted(counts)[len(counts) // 2]
        if per_label.get(middle, 0) > 0:
            ratio = per_label[high] / per_label[middle]
            rows.append(["3", f"cost per label, {high:,} vs {middle:,}, {names}", "-",
                         f"per label at {middle:,}", f"{ratio:.2f}x", f"<= {limit:g}x",
                         verdict(ratio <= limit)])
        if per_label.get(low, 0) > 0:
            rows.append(["3", f"cost per label, {high:,} vs {low:,}, {names}", "-",
                         f"per label at {low:,}", f"{per_label[high] / per_label[low]:.2f}x",
                         "-", "-"])

    directives = int(meta.get("directives", "0") or 0)
    against("4", f"irtc, {directives:,} include/copy directives", "case4",
            "cat of the same files", 1.5)

    what = f"bin2irtl, {mid} MiB random bytes"
    if meta.get("translator") == "pending":
        missing("5", what, "dd of its output", "<= 1.25x", "pending: bin2irtl not ready")
    else:
        against("5", what, "case5", "dd of its output, 1 MiB blocks", 1.25)

    rss = load_rss(directory)
    big = int(meta.get("big_mib", "0") or 0)
    big_name = f"{big // 1024} GiB" if big and big % 1024 == 0 else f"{big} MiB"
    target = f"same (+-{RSS_TOLERANCE_KIB} KiB), < 8 MiB"
    for program, kind in (("irtc", "art"), ("bin2irtl", "random")):
        what = f"{program} peak RSS, {kind} 1 MiB / {big_name}"
        if program == "bin2irtl" and meta.get("translator") == "pending":
            missing("6", what, "-", target, "pending: bin2irtl not ready")
            continue
        small, large = rss.get(program + "_small"), rss.get(program + "_big")
        if small is None or large is None:
            missing("6", what, "-", target, "not measured" if big else "no disk for the big input")
            continue
        ok = abs(large - small) <= RSS_TOLERANCE_KIB and max(small, large) < RSS_LIMIT_KIB
        rows.append(["6", what, "-", f"{small:,.0f} KiB at 1 MiB",
                     f"{large:,.0f} KiB at {big_name} ({large / small:.2f}x)", target,
                     verdict(ok)])

    art_rows = [int(word) for word in meta.get("art_rows", "").split()]
    for count in art_rows:
        what = f"irtlview --png --ansi-in, {count:,} rows of ANSI art"
        if meta.get("ansilove") == "missing":
            missing("7", what, "ansilove", "<= 1x", "skipped: no ansilove")
            continue
        fastest = load_fastest(directory, f"case7_{count}")
        if fastest is None or len(fastest) < 3:
            missing("7", what, "ansilove", "<= 1x")
            continue
        for shown, spent in ((what, fastest[0]), ("irtlview --png, the display file of that art",
                                                  fastest[2])):
            ratio = spent / fastest[1]
            rows.append(["7", shown, seconds(spent), f"ansilove {seconds(fastest[1])} s",
                         f"{ratio:.2f}x", "<= 1x", verdict(ratio <= 1.0)])

    # The target is for a long piece, where the head (the same for any page: the style and
    # the font) is a small part; one screen shows what the head weighs.
    sizes = load_html(directory)
    for name, what, target in (
            ("art", f"irtlview --html, {art_rows[-1] if art_rows else 0:,} rows of ANSI art",
             True), ("welcome", "irtlview --html, the welcome example", False)):
        if sizes.get(name) is None:
            missing("8", what, "its text", "<= 8 bytes a cell" if target else "-")
            continue
        page, text, screen_rows, head = sizes[name]
        cells = screen_rows * 80
        rows.append(["8", f"{what} ({screen_rows:,} rows)", f"{page:,} bytes",
                     f"its text {text:,} bytes ({text / cells:.2f} a cell)",
                     f"{page / cells:.2f} bytes a cell, {(page - head) / cells:.2f} past the "
                     f"head of {head:,} ({page / text:.1f}x the text)",
                     "<= 8 bytes a cell" if target else "-",
                     verdict(page / cells <= 8) if target else "-"])

    pages = meta.get("pages", "?")
    what = f"irtlview --text --page {pages} of {pages} pauses"
    fastest = load_fastest(directory, "case9")
    if fastest is None or len(fastest) < 2:
        missing("9", what, "the same file without its pauses", "-")
    else:
        rows.append(["9", what, seconds(fastest[0]),
                     f"the same file without its pauses {seconds(fastest[1])} s",
                     f"{fastest[0] / fastest[1]:.2f}x", "-", "-"])

    gifs = load_gif_sizes(directory)
    for name, what in (("case16_menu", "irtlview --gif, the menu example at 9600"),
                       ("case16_menu2400", "irtlview --gif, the menu example at 2400"),
                       ("case16_welcome", "irtlview --gif, the welcome example at 9600")):
        fastest = load_fastest(directory, name)
        size = {"case16_menu": gifs.get("menu"), "case16_welcome": gifs.get("welcome")}.get(name)
        sized = f", {size[0]:,} bytes (the PNG {size[1]:,})" if size else ""
        if fastest is None or len(fastest) < 2:
            missing("16", what, "--png of the same", "-")
            continue
        rows.append(["16", what + sized, seconds(fastest[0]),
                     f"--png of the same {seconds(fastest[1])} s",
                     f"{fastest[0] / fastest[1]:.2f}x", "-", "-"])
    small, large = rss.get("gif_small"), rss.get("gif_big")
    what = "irtlview --gif peak RSS, 200 / 2,000 pages of 25 rows"
    target = f"same (+-{RSS_TOLERANCE_KIB} KiB)"
    if small is None or large is None:
        missing("16", what, "-", target, "not measured")
    else:
        rows.append(["16", what, "-", f"{small:,.0f} KiB at 200",
                     f"{large:,.0f} KiB at 2,000 ({large / small:.2f}x)", target,
                     verdict(abs(large - small) <= RSS_TOLERANCE_KIB)])
    checker_rows(directory, meta, rss, rows, missing)
    return rows


def load_json(directory, name):
    path = os.path.join(directory, name + ".json")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as stream:
        return json.load(stream)


def checker_rows(directory, meta, rss, rows, missing):
    """Cases 11 to 15 and 17: irtlcheck beside irtc, irtl-lsp's memory beside irtlcheck's, its
    hover at the end of a large source beside one at its top, the JSON's share of an open, a
    copy of a large sparse file, and one long line beside the same tokens on many lines."""
    counts = [int(word) for word in meta.get("check_counts", "").split()]
    fastest = load_fastest(directory, "case11")
    if fastest is None or len(fastest) != 2 * len(counts) + 2 or not counts:
        missing("11", "irtlcheck, labels", "irtc", "<= 2x")
    else:
        # run.sh runs the largest count first, each irtlcheck before irtc, the empty source last.
        empty = fastest[-2]
        per_label = {}
        for index, count in enumerate(reversed(counts)):
            check, compile_ = fastest[2 * index], fastest[2 * index + 1]
            per_label[count] = (check - empty) / count
            ratio = check / compile_
            top = count == max(counts)
            rows.append(["11", f"irtlcheck, {count:,} labels", seconds(check),
                         f"irtc {seconds(compile_)} s", f"{ratio:.2f}x ({per_label[count] * 1e6:.2f}"
                         " us per label)", "<= 2x" if top else "-",
                         verdict(ratio <= 2) if top else "-"])
        low, high = min(counts), max(counts)
        if per_label.get(low, 0) > 0:
            ratio = per_label[high] / per_label[low]
            rows.append(["11", f"irtlcheck, cost per label, {high:,} vs {low:,}", "-",
                         f"per label at {low:,}", f"{ratio:.2f}x", "<= 1.5x",
                         verdict(ratio <= 1.5)])
    check, compile_ = rss.get("irtlcheck_labels"), rss.get("irtc_labels")
    top = f"{max(counts):,}" if counts else "?"
    if check is None or compile_ is None:
        missing("11", f"irtlcheck peak RSS, {top} labels", "irtc's", "<= 2x", "not measured")
    else:
        ratio = check / compile_
        rows.append(["11", f"irtlcheck peak RSS, {top} labels", f"{check:,.0f} KiB",
                     f"irtc {compile_:,.0f} KiB", f"{ratio:.2f}x", "<= 2x", verdict(ratio <= 2)])

    pairs = int(meta.get("pairs", "0") or 0)
    sessions = [load_json(directory, f"case12_{i}") for i in range(3)]
    sessions = [session for session in sessions if session is not None]
    check = rss.get("irtlcheck_pairs")
    what = f"irtl-lsp peak RSS, {pairs:,} label pairs, open and symbols"
    if not sessions or check is None:
        missing("12", what, "irtlcheck's", "<= 3x")
    else:
        peak = statistics.median(session["peak_kib"] for session in sessions)
        opened = min(session["open"] for session in sessions)
        listed = min(session["symbols"] for session in sessions)
        ratio = peak / check
        rows.append(["12", what, f"{peak:,.0f} KiB", f"irtlcheck {check:,.0f} KiB",
                     f"{ratio:.2f}x (open {seconds(opened)} s, symbols {seconds(listed)} s, "
                     f"{sessions[0]['symbol_count']:,} symbols)", "<= 3x", verdict(ratio <= 3)])

    hovers = load_json(directory, "case13")
    what = "irtl-lsp hover at the end of 10 MiB"
    if hovers is None:
        missing("13", what, "at the top", "<= 3x")
    else:
        ratio = hovers["hover_end"] / hovers["hover_top"]
        rows.append(["13", what, f"{hovers['hover_end'] * 1e6:.1f} us",
                     f"at the top {hovers['hover_top'] * 1e6:.1f} us", f"{ratio:.2f}x",
                     "<= 3x", verdict(ratio <= 3)])

    opens = load_json(directory, "case14")
    what = "irtl-lsp didOpen of 10 MiB: reading its JSON"
    if opens is None:
        missing("14", what, "the whole open", "-")
    else:
        share = opens["read_json"] / opens["open"]
        rows.append(["14", what, seconds(opens["read_json"]),
                     f"the whole open {seconds(opens['open'])} s", f"{share:.0%} of the open",
                     "-", "-"])

    copied = load_json(directory, "case15")
    what = "irtl-lsp, a copy of a 2 GiB sparse file"
    if copied is None:
        missing("15", what, "-", "read once per preview, never for a change")
    else:
        mib = 1 << 20
        changes = (copied["read_changes"] - copied["read_open"]) / mib
        previews = [(copied["read_preview1"] - copied["read_changes"]) / mib,
                    (copied["read_preview2"] - copied["read_preview1"]) / mib]
        rows.append(["15", what + ": a change to its diagnostics", seconds(copied["change"]),
                     f"open {seconds(copied['open'])} s", f"{changes:.1f} MiB read by the changes",
                     "its size only", verdict(changes < 1)])
        rows.append(["15", what + ": a preview", seconds(copied["preview1"]), "-",
                     f"{previews[0]:,.0f} / {previews[1]:,.0f} MiB read by two previews",
                     "once a preview", verdict(all(abs(p - 2048) < 1 for p in previews))])

    line, lines = load_json(directory, "case17_line"), load_json(directory, "case17_lines")
    count = int(meta.get("line_labels", "0") or 0)
    what = f"irtl-lsp, one line of {count:,} labels"
    if line is None or lines is None:
        missing("17", what, "on many lines", "<= 1.5x")
    else:
        # The requests' times are per request, in microseconds.
        for key, step, micro in (("open", "open", False),
                                 ("hover", "hover at the end", True),
                                 ("semantic_range", "semantic tokens of a range at the end", True),
                                 ("inlay_range", "inlay hints of a range at the end", True),
                                 ("change", "a character typed at the end", False)):
            def shown(value):
                return f"{value * 1e6:.1f} us" if micro else f"{seconds(value)} s"
            ratio = line[key] / lines[key]
            rows.append(["17", f"{what}: {step}", shown(line[key]),
                         f"on many lines {shown(lines[key])}", f"{ratio:.2f}x", "<= 1.5x",
                         verdict(ratio <= 1.5)])


def table(rows):
    header = ["Case", "What", "Fastest s", "Reference", "Ratio", "Target", "Met"]
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return "\n".join(lines)


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else "."
    meta = load_meta(directory)
    text = table(build_rows(directory, meta))
    machine = (f"{meta.get('nproc', '?')} CPUs, {meta.get('cpu', '?')}, "
               f"{meta.get('kernel', '?')}")
    facts = [
        f"- Run: {meta.get('mode', '?')} ({meta.get('date', '?')}), the fastest of "
        f"{meta.get('runs', '?')} alternating runs (case 7: {meta.get('picture_runs', '?')}) "
        f"after {meta.get('warmup', '?')} warm-up round(s), peak memory the median of 3 runs",
        f"- Files: {meta.get('filesystem', '?')}",
        f"- Machine: {machine}",
    ]
    if "commit" in meta:
        facts.append(f"- Commit: {meta['commit']}")
    if "round_trip" in meta:
        facts.append("- bin2irtl then irtc on 1 MiB of random bytes: round trip "
                     + meta["round_trip"])
    report = "# IRTL benchmark results\n\n" + "\n".join(facts) + "\n\n" + text + "\n"
    micro = os.path.join(directory, "micro.txt")
    if os.path.exists(micro):
        with open(micro, encoding="utf-8", errors="replace") as stream:
            report += "\n## Micro-benchmarks\n\n```\n" + stream.read() + "```\n"
    print(text)
    print("\n".join(facts))
    with open(os.path.join(directory, "results.md"), "w", encoding="utf-8") as stream:
        stream.write(report)
    print(f"written to {os.path.join(directory, 'results.md')}")


if __name__ == "__main__":
    main()
