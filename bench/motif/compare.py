#!/usr/bin/python3
"""Compares the motif tools' sites with the references.

    compare.py pwm FASTA MAT RATIO SITES.cod   Biopython's PSSM search with the
        same order-0 background (estimated from the sequences on both
        strands, one pseudo-count per base), the same pseudo-counts and the
        threshold log2(RATIO): positions, strands and scores must agree.
    compare.py word FUZZNUC.txt SITES.cod      fuzznuc's hits (excel format)
        against the consensus sites: the same places and strands.
Prints the counts and the first differences; exits 1 on a difference.
"""
import math
import sys
import time


def read_cod(path):
    sites = {}
    with open(path) as lines:
        for line in lines:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            sites[(fields[1], int(fields[2]), fields[4])] = fields[8]
    return sites


def report(name, ours, theirs, agree):
    missing = sorted(set(theirs) - set(ours))
    extra = sorted(set(ours) - set(theirs))
    differ = [k for k in set(ours) & set(theirs) if not agree(ours[k], theirs[k])]
    print(f"{name}: korvan {len(ours)} sites, reference {len(theirs)}; only reference {len(missing)}, "
          f"only korvan {len(extra)}, scores differing {len(differ)}")
    for label, keys in (("only reference", missing), ("only korvan", extra), ("differing", differ)):
        for key in keys[:5]:
            print(f"  {label}: {key} korvan={ours.get(key)} reference={theirs.get(key)}")
    return not (missing or extra or differ)


def pwm(fasta, matrix, ratio, cod):
    from Bio import SeqIO, motifs
    from Bio.Seq import Seq
    rows = [[float(x) for x in line.split()] for line in open(matrix) if line.strip()]
    counts = {b: [row[i] for row in rows] for i, b in enumerate("ACGT")}
    records = list(SeqIO.parse(fasta, "fasta"))
    tally = {b: 0 for b in "ACGT"}
    for record in records:
        text = str(record.seq).upper()
        for b in "ACGT":
            tally[b] += text.count(b)
    total = sum(tally.values())
    comp = {"A": "T", "C": "G", "G": "C", "T": "A"}
    background = {b: (tally[b] + tally[comp[b]] + 1) / (2 * total + 4) for b in "ACGT"}
    started, cpu = time.perf_counter(), time.process_time()
    motif = motifs.Motif(alphabet="ACGT", counts=counts)
    pssm = motif.counts.normalize(pseudocounts=0.25).log_odds(background)
    theirs = {}
    for record in records:
        for position, score in pssm.search(record.seq, threshold=math.log2(ratio), both=True):
            strand = "+" if position >= 0 else "-"
            start = position + 1 if position >= 0 else position + len(record.seq) + 1
            theirs[(record.id, start, strand)] = 2.0 ** float(score)
    print(f"Biopython search: {time.perf_counter() - started:.2f} s, processor {time.process_time() - cpu:.2f} s")
    ours = read_cod(cod)
    return report("pwm", ours, theirs, lambda a, b: abs(float(a) - b) <= 5e-6 * b)


def word(fuzznuc, cod):
    theirs = {}
    with open(fuzznuc) as lines:
        for line in lines:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "SeqName" or len(fields) < 5:
                continue
            theirs[(fields[0], int(fields[1]), fields[4])] = fields[6] if len(fields) > 6 else "."
    ours = read_cod(cod)
    return report("word", ours, theirs, lambda a, b: b in (".", "") or int(a) == int(b))


if __name__ == "__main__":
    ok = pwm(sys.argv[2], sys.argv[3], float(sys.argv[4]), sys.argv[5]) if sys.argv[1] == "pwm" else word(sys.argv[2], sys.argv[3])
    sys.exit(0 if ok else 1)
