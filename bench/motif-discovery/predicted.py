#!/usr/bin/env python3
"""Predicted sites as "sequence start end" rows (1-based, inclusive), from
gibbs_discover's O_sites.txt or from glam2's text output (its best
alignment, the first; a minus-strand row gives its end first).

  predicted.py gibbs O_sites.txt [MIN_POSTERIOR] > predicted.tsv
  predicted.py glam2 glam2.txt > predicted.tsv
"""
import sys


def gibbs(path, least):
    for row in open(path):
        if row.startswith("#"):
            continue
        motif, name, position, strand, site, posterior = row.rstrip("\n").split("\t")
        if float(posterior) >= least:
            start = int(position)
            print("%s\t%d\t%d" % (name, start, start + len(site) - 1))


def glam2(path):
    inside = False
    for row in open(path):
        words = row.split()
        if row.startswith("Score:"):
            inside = True
            continue
        if not inside:
            continue
        if len(words) >= 5 and words[4] in ("+", "-") and words[1].isdigit() and words[3].isdigit():
            a, b = int(words[1]), int(words[3])
            print("%s\t%d\t%d" % (words[0], min(a, b), max(a, b)))
        elif words[:2] == ["a", "c"]:
            return  # the best alignment's matrix: only that alignment is taken


if __name__ == "__main__":
    if sys.argv[1] == "gibbs":
        gibbs(sys.argv[2], float(sys.argv[3]) if len(sys.argv) > 3 else 0.0)
    else:
        glam2(sys.argv[2])
