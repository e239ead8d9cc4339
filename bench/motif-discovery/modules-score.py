#!/usr/bin/env python3
"""Scores module calls against the truth in a set's FASTA headers.
    modules-score.py SET.fa scan OUT_module.txt     (MistalScan's module list)
    modules-score.py SET.fa mistal OUT              (Mistal's report)
Prints one line: modules found in the mod sequences (a called module covering
both planted sites), mod sequences with any module, lone-site and empty
sequences given a module; for Mistal also the nucleotide-level sensitivity,
positive predictive value and performance coefficient of its sites against
all planted sites."""
import sys

WIDTH = 8  # the demo matrices' width


def truth(path):
    sites = {}
    for line in open(path):
        if line.startswith(">"):
            words = line[1:].split()
            sites[words[0]] = [(int(w[2:-1]), w[0]) for w in words[1:]]
    return sites


def read_rows(path, fields):
    rows = []
    for line in open(path):
        cut = line.rstrip("\n").split("\t")
        if line.startswith("#") or len(cut) != fields:
            continue
        rows.append(cut)
    return rows


def main():
    planted = truth(sys.argv[1])
    kind, output = sys.argv[2], sys.argv[3]
    modules = {}
    if kind == "scan":
        for row in read_rows(output, 6):
            modules.setdefault(row[0], []).append((int(row[1]), int(row[2])))
    else:
        for row in read_rows(output, 5):
            modules.setdefault(row[0], []).append((int(row[2]), int(row[3])))
    groups = {"mod": [0, 0, 0], "lone": [0, 0, 0], "none": [0, 0, 0]}
    for name, sites in planted.items():
        group = "mod" if name.startswith("mod") else "lone" if name.startswith("lone") else "none"
        calls = modules.get(name, [])
        covering = any(all(s <= start and start + WIDTH - 1 <= e for start, _ in sites) for s, e in calls)
        groups[group][0] += 1
        groups[group][1] += bool(calls)
        groups[group][2] += covering
    mod, lone, none = groups["mod"], groups["lone"], groups["none"]
    line = (f"modules found {mod[2]}/{mod[0]}, mod sequences with a module {mod[1]}/{mod[0]}, "
            f"lone with a module {lone[1]}/{lone[0]}, empty with a module {none[1]}/{none[0]}")
    if kind == "mistal":
        truth_bases = {(n, p) for n, sites in planted.items() for start, _ in sites for p in range(start, start + WIDTH)}
        found = set()
        for row in read_rows(output, 7):
            found |= {(row[0], p) for p in range(int(row[2]), int(row[3]) + 1)}
        tp = len(truth_bases & found)
        fn, fp = len(truth_bases - found), len(found - truth_bases)
        sn = tp / (tp + fn) if tp + fn else 0
        ppv = tp / (tp + fp) if tp + fp else 0
        pc = tp / (tp + fn + fp) if tp + fn + fp else 0
        line += f"; sites nSn {sn:.2f} nPPV {ppv:.2f} nPC {pc:.2f}"
    print(line)


main()
