#!/usr/bin/env python3
"""Times whole programs side by side: every command once per round, round after round, so that
whatever else the machine does falls on all of them alike; the fastest run of each counts.

  timing.py OUT.json ROUNDS WARMUP COMMAND [COMMAND...]

A COMMAND is split like a shell word list (no shell runs it); a last word ">FILE" sends its
standard output to FILE. Writes {"results": [{"command": ..., "times": [...]}]} to OUT.json and
fails when any run fails. Plain standard library only.
"""
import json
import shlex
import subprocess
import sys
import time


def parse(command):
    words = shlex.split(command)
    target = None
    if words and words[-1].startswith(">"):
        target = words.pop()[1:]
    return words, target


def run_once(words, target):
    out = open(target, "wb") if target else subprocess.DEVNULL
    try:
        start = time.perf_counter()
        code = subprocess.call(words, stdout=out, stderr=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
    finally:
        if target:
            out.close()
    if code != 0:
        raise SystemExit(f"failed with exit code {code}: {shlex.join(words)}")
    return elapsed


def main():
    output, rounds, warmup = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    commands = sys.argv[4:]
    parsed = [parse(command) for command in commands]
    times = [[] for _ in commands]
    for round_number in range(warmup + rounds):
        for index, (words, target) in enumerate(parsed):
            elapsed = run_once(words, target)
            if round_number >= warmup:
                times[index].append(elapsed)
    results = [{"command": command, "times": spent} for command, spent in zip(commands, times)]
    with open(output, "w", encoding="utf-8") as stream:
        json.dump({"results": results}, stream)
    for command, spent in zip(commands, times):
        print(f"{min(spent):.4f} s fastest of {len(spent)}: {command}")


if __name__ == "__main__":
    main()
