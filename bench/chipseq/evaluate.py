#!/usr/bin/env python3
"""Called peaks against the planted sites.

    evaluate.py TRUTH.bed PEAKS [--brief NAME]

PEAKS is a COD file (a '#' header naming the columns, found by name: chr,
start, end and, when present, fdr; 1-based inclusive) or a BED/narrowPeak
file (0-based half-open; a narrowPeak's ninth column, -log10 q, is taken as
its FDR). Recall is the share of true sites overlapped by at least one peak,
precision the share of peaks overlapping a true site. When the peaks carry
an FDR, the calibration table gives, per threshold, the peaks reported at
or below it and the share of them that overlap no site. --brief prints one
tab-separated line instead: NAME, peaks, recall, precision.
"""

import argparse
import bisect
import sys

THRESHOLDS = (0.01, 0.05, 0.1, 0.2)


def fail(message):
    sys.exit(f"evaluate: {message}")


def read_truth(path):
    """{chr: [(start, end)]}, 1-based inclusive."""
    truth = {}
    with open(path) as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.startswith(("#", "track", "browser")):
                continue
            cols = line.rstrip("\n").split("\t")
            try:
                truth.setdefault(cols[0], []).append((int(cols[1]) + 1, int(cols[2])))
            except (IndexError, ValueError):
                fail(f"{path}:{number}: not a BED line")
    return truth


def read_peaks(path):
    """[(chr, start, end, fdr or None)], 1-based inclusive."""
    peaks = []
    with open(path) as f:
        lines = f.read().splitlines()
    if lines and lines[0].startswith("#"):
        names = [name.strip().lower() for name in lines[0][1:].split("\t")]
        try:
            chr_col, start_col, end_col = (names.index(n) for n in ("chr", "start", "end"))
        except ValueError:
            fail(f"{path}: the header names no chr, start and end columns")
        fdr_col = names.index("fdr") if "fdr" in names else None
        for number, line in enumerate(lines[1:], 2):
            if not line.strip() or line.startswith("#"):
                continue
            cols = line.split("\t")
            try:
                fdr = float(cols[fdr_col]) if fdr_col is not None else None
                peaks.append((cols[chr_col], int(cols[start_col]), int(cols[end_col]), fdr))
            except (IndexError, ValueError):
                fail(f"{path}:{number}: not a peak line")
        return peaks
    for number, line in enumerate(lines, 1):
        if not line.strip() or line.startswith(("track", "browser")):
            continue
        cols = line.split("\t")
        try:
            fdr = 10.0 ** -float(cols[8]) if len(cols) >= 10 else None
            peaks.append((cols[0], int(cols[1]) + 1, int(cols[2]), fdr))
        except (IndexError, ValueError):
            fail(f"{path}:{number}: not a BED line")
    return peaks


class IntervalIndex:
    """Intervals of one chromosome, for 'which overlap [start, end]'."""

    def __init__(self, intervals):
        self.intervals = sorted(intervals)
        self.starts = [s for s, _ in self.intervals]
        self.longest = max((e - s + 1 for s, e in self.intervals), default=0)

    def overlapping(self, start, end):
        first = bisect.bisect_left(self.starts, start - self.longest + 1)
        last = bisect.bisect_right(self.starts, end)
        return [i for i in range(first, last) if self.intervals[i][1] >= start]


def evaluate(truth, peaks):
    """(found sites, sites, true peaks, peaks, [(is_true, fdr)])."""
    index = {chrom: IntervalIndex(intervals) for chrom, intervals in truth.items()}
    found = {chrom: set() for chrom in truth}
    marks = []
    for chrom, start, end, fdr in peaks:
        hits = index[chrom].overlapping(start, end) if chrom in index else []
        found.get(chrom, set()).update(hits)
        marks.append((bool(hits), fdr))
    sites = sum(len(v) for v in truth.values())
    return sum(len(v) for v in found.values()), sites, sum(t for t, _ in marks), len(marks), marks


def ratio(a, b):
    return a / b if b else float("nan")


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("truth")
    p.add_argument("peaks")
    p.add_argument("--brief", metavar="NAME")
    args = p.parse_args(argv)
    try:
        truth = read_truth(args.truth)
        peaks = read_peaks(args.peaks)
    except OSError as error:
        fail(str(error))
    found, sites, true_peaks, called, marks = evaluate(truth, peaks)
    if args.brief:
        print(f"{args.brief}\t{called}\t{ratio(found, sites):.3f}\t{ratio(true_peaks, called):.3f}")
        return
    print(f"peaks: {called}")
    print(f"recall: {ratio(found, sites):.3f} ({found} of {sites} sites)")
    print(f"precision: {ratio(true_peaks, called):.3f} ({true_peaks} of {called} peaks)")
    if marks and all(fdr is not None for _, fdr in marks):
        print("reported_fdr_at_most\tpeaks\tfalse\tobserved_false_fraction")
        for t in THRESHOLDS:
            chosen = [is_true for is_true, fdr in marks if fdr <= t]
            false = chosen.count(False)
            print(f"{t:g}\t{len(chosen)}\t{false}\t{ratio(false, len(chosen)):.3f}")


if __name__ == "__main__":
    main(sys.argv[1:])
