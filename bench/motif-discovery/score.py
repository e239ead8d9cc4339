#!/usr/bin/env python3
"""Nucleotide-level sensitivity, positive predictive value and performance
coefficient of predicted sites against planted ones (the measures of
Tompa et al. 2005): a base counts as true positive when it lies in both a
predicted and a planted site, whatever the motif.

  score.py truth.tsv predicted.tsv    (both: sequence, start, end, 1-based inclusive)
"""
import sys


def covered(path):
    bases = set()
    with open(path) as rows:
        for row in rows:
            if row.startswith("#") or not row.strip():
                continue
            name, start, end = row.split("\t")[:3]
            bases.update((name, i) for i in range(int(start), int(end) + 1))
    return bases


def main():
    truth, predicted = covered(sys.argv[1]), covered(sys.argv[2])
    tp = len(truth & predicted)
    fn = len(truth - predicted)
    fp = len(predicted - truth)
    sn = tp / (tp + fn) if tp + fn else 0.0
    ppv = tp / (tp + fp) if tp + fp else 0.0
    pc = tp / (tp + fn + fp) if tp + fn + fp else 0.0
    print("%.3f\t%.3f\t%.3f" % (sn, ppv, pc))


if __name__ == "__main__":
    main()
