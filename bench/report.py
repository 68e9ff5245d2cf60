#!/usr/bin/env python3
"""Turns the files bench/run.sh leaves in its directory into the results table.

Reads meta.txt, caseN.json (hyperfine exports) and rss.txt; prints the table and writes it,
with the machine facts, to results.md. Plain standard library only.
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


def load_medians(directory, name):
    """Medians in seconds of each command of caseN.json, in command order; None if missing."""
    path = os.path.join(directory, name + ".json")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as stream:
        results = json.load(stream)["results"]
    return [statistics.median(result["times"]) for result in results]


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


def seconds(value):
    return f"{value:.4f}" if value < 1 else f"{value:.3f}"


def verdict(ok):
    return "yes" if ok else "NO"


def build_rows(directory, meta):
    mid = meta.get("mid_mib", "?")
    rows = []

    def missing(case, what, reference, target, why="failed or not run"):
        rows.append([case, what, "-", reference, why, target, "-"])

    for case, kind, limit in (("1", "art", 3.0), ("2", "token-dense source", 6.0)):
        what = f"irtc, {mid} MiB {kind}"
        target = f"<= {limit:g}x cat"
        medians = load_medians(directory, f"case{case}")
        if medians is None:
            missing(case, what, "cat", target)
            continue
        ratio = medians[0] / medians[1]
        rows.append([case, what, seconds(medians[0]), f"cat {seconds(medians[1])} s",
                     f"{ratio:.2f}x cat", target, verdict(ratio <= limit)])

    counts = [int(word) for word in meta.get("label_counts", "").split()]
    medians = load_medians(directory, "case3")
    empty = None
    if medians is None or len(medians) != len(counts) + 1:
        missing("3", "irtc, labels", "empty source", "100k/10k <= 1.5")
    else:
        empty = medians[0]
        per_label = {}
        for count, median in zip(counts, medians[1:]):
            per_label[count] = (median - empty) / count
            rows.append(["3", f"irtc, {count:,} labels", seconds(median),
                         f"empty {seconds(empty)} s",
                         f"{per_label[count] * 1e6:.3f} us/label", "-", "-"])
        if 10000 in per_label and 100000 in per_label and per_label[10000] > 0:
            ratio = per_label[100000] / per_label[10000]
            rows.append(["3", "per-label time, 100k / 10k", "-", "per label at 10k",
                         f"{ratio:.2f}", "<= 1.5", verdict(ratio <= 1.5)])

    directives = int(meta.get("directives", "0") or 0)
    medians = load_medians(directory, "case4")
    what = f"irtc, {directives:,} include/copy directives"
    if medians is None:
        missing("4", what, "cat of the same files", "-")
    else:
        extra = ""
        if empty is not None and directives:
            extra = f"; {(medians[0] - empty) / directives * 1e6:.2f} us/directive"
        rows.append(["4", what, seconds(medians[0]),
                     f"cat of the same files {seconds(medians[1])} s",
                     f"{medians[0] / medians[1]:.2f}x cat{extra}", "(none set)", "-"])

    what = f"bin2irtl, {mid} MiB random"
    target = ">= 40x faster than xxd -i"
    if meta.get("translator") == "pending":
        missing("5", what, "xxd -i", target, "pending: bin2irtl not ready")
    else:
        medians = load_medians(directory, "case5")
        if medians is None or len(medians) < 2:
            missing("5", what, "xxd -i", target)
        else:
            speedup = medians[1] / medians[0]
            rows.append(["5", what, seconds(medians[0]), f"xxd -i {seconds(medians[1])} s",
                         f"xxd/bin2irtl {speedup:.1f}x", target, verdict(speedup >= 40)])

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
    return rows


def table(rows):
    header = ["Case", "What", "Median s", "Reference", "Ratio", "Target", "Met"]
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
        f"- Run: {meta.get('mode', '?')} ({meta.get('date', '?')}), medians of at least "
        f"{meta.get('runs', '?')} runs after {meta.get('warmup', '?')} warm-up runs "
        f"({meta.get('hyperfine', 'hyperfine')}), peak memory the median of 3 runs",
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
