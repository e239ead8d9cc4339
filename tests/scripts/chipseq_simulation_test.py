"""The ChIP-seq simulator's files agree with each other and with the planted
sites, and the evaluation scores peaks in both coordinate conventions."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SIMULATOR = os.path.join(ROOT, "scripts", "simulate-chipseq.py")
EVALUATE = os.path.join(ROOT, "bench", "chipseq", "evaluate.py")
GENOME = {"chrB": 60000, "chrA": 40000}  # list order, not name order
CHRLEN = ",".join(f"{k}:{v}" for k, v in GENOME.items())


def run(script, *args):
    return subprocess.run([sys.executable, script, *args], capture_output=True, text=True)


def lines(path):
    with open(path) as f:
        return [line.rstrip("\n").split("\t") for line in f]


class Simulation(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.out = cls.simulate("a", "--sites", "6", "--sample-reads", "20000", "--control-reads", "15000")

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    @classmethod
    def simulate(cls, tag, *args, genome=("--chrlen", CHRLEN)):
        paths = {k: os.path.join(cls.folder.name, f"{tag}_{k}") for k in
                 ("sample", "control", "truth", "sample-bed", "control-bed")}
        result = run(SIMULATOR, *genome, *args, *[x for k, p in paths.items() for x in (f"--{k}", p)])
        if result.returncode != 0:
            raise AssertionError(result.stderr)
        return paths

    def test_reads_are_sorted_within_the_genome_in_its_chromosome_order(self):
        order = list(GENOME)
        for name, total in (("sample", 20000), ("control", 15000)):
            reads = lines(self.out[name])
            self.assertEqual(len(reads), total, name)
            keys = [(order.index(c), int(p), s) for c, p, s in reads]
            self.assertEqual(keys, sorted(keys), name)
            self.assertTrue(all(1 <= int(p) <= GENOME[c] and s in "+-" for c, p, s in reads), name)
            self.assertEqual({c for c, _, _ in reads}, set(GENOME), name)

    def test_bed_reads_end_or_start_at_the_5_prime_end(self):
        for name in ("sample", "control"):
            for (chrom, pos, strand), bed in zip(lines(self.out[name]), lines(self.out[name + "-bed"])):
                pos, start, end = int(pos), int(bed[1]), int(bed[2])
                self.assertEqual((bed[0], bed[5]), (chrom, strand))
                if strand == "+":
                    self.assertEqual((start, end), (pos - 1, min(GENOME[chrom], pos - 1 + 36)))
                else:
                    self.assertEqual((start, end), (max(0, pos - 36), pos))

    def test_each_site_holds_its_fragments_reads_above_the_background(self):
        sites = lines(self.out["truth"])
        self.assertEqual(len(sites), 6)
        reads = lines(self.out["sample"])
        control = lines(self.out["control"])
        inside_all = behind_all = 0
        for chrom, start, end, name, fragments, _ in sites:
            start, end = int(start), int(end)
            self.assertGreaterEqual(start, 2000 - 400, name)
            self.assertLessEqual(end, GENOME[chrom] - 2000 + 400, name)
            inside = sum(1 for c, p, _ in reads if c == chrom and start < int(p) <= end)
            # The site's own reads lie within its extent, besides the background.
            self.assertGreaterEqual(inside, int(fragments), name)
            inside_all += inside
            behind_all += sum(1 for c, p, _ in control if c == chrom and start < int(p) <= end)
        self.assertGreater(inside_all, 2 * behind_all)
        by_chrom = {}
        for chrom, start, end, *_ in sites:
            by_chrom.setdefault(chrom, []).append((int(start), int(end)))
        for chrom, spans in by_chrom.items():
            self.assertTrue(all(a[1] < b[0] for a, b in zip(spans, spans[1:])), "sorted, apart")

    def test_same_arguments_same_bytes_and_the_seed_changes_them(self):
        again = self.simulate("b", "--sites", "6", "--sample-reads", "20000", "--control-reads", "15000")
        other = self.simulate("c", "--sites", "6", "--sample-reads", "20000", "--control-reads", "15000",
                              "--seed", "3")
        for name in ("sample", "control", "truth"):
            with open(self.out[name], "rb") as a, open(again[name], "rb") as b, open(other[name], "rb") as c:
                first = a.read()
                self.assertEqual(first, b.read(), name)
                self.assertNotEqual(first, c.read(), name)

    def test_null_data_and_a_genome_folder(self):
        folder = os.path.join(self.folder.name, "genome")
        os.mkdir(folder)
        with open(os.path.join(folder, "chrlist.txt"), "w") as f:
            f.write("chrB\nchrA\n")
        with open(os.path.join(folder, "chrlen.txt"), "w") as f:
            f.write("60000\n40000\n")
        null = self.simulate("n", "--null", "--background", "poisson", "--sample-reads", "3000",
                             "--control-reads", "3000", genome=("--genome", folder))
        self.assertEqual(lines(null["truth"]), [])
        self.assertEqual(len(lines(null["sample"])), 3000)

    def test_refusals(self):
        cases = [
            (["--chrlen", "chr1:0"], "bad --chrlen entry"),
            (["--chrlen", "chr1"], "bad --chrlen entry"),
            (["--chrlen", "chr1:3000"], "too short"),
            (["--chrlen", "chr1:30000", "--sites", "10"], "could not place 10 sites"),
            (["--chrlen", "chr1:30000", "--sites", "1", "--sample-reads", "10", "--enrichment", "1000"],
             "more than --sample-reads"),
            (["--chrlen", "chr1:30000", "--nb-size", "0"], "--nb-size is out of range"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = run(SIMULATOR, *args, "--sample", os.devnull, "--control", os.devnull)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)


class Evaluation(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        # Sites chr1 bases 101-200 and 501-600, chr2 bases 1001-1100.
        self.truth = self.write("truth.bed", "chr1\t100\t200\ts1\t5\t.\nchr1\t500\t600\ts2\t5\t.\n"
                                             "chr2\t1000\t1100\ts3\t5\t.\n")

    def write(self, name, text):
        path = os.path.join(self.folder.name, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def evaluate(self, peaks):
        result = run(EVALUATE, self.truth, peaks)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def test_cod_by_column_name_one_based(self):
        # Columns out of the usual order; peak2 ends one base before s2 (a miss),
        # peak3 touches s1's last base, peak4 lies on an unknown chromosome.
        cod = self.write("p.cod", "#fdr\tid\tend\tchr\tstart\n"
                                  "0.001\tpeak1\t1050\tchr2\t990\n"
                                  "0.03\tpeak2\t500\tchr1\t300\n"
                                  "0.04\tpeak3\t260\tchr1\t200\n"
                                  "0.15\tpeak4\t100\tchrX\t1\n")
        out = self.evaluate(cod)
        self.assertIn("recall: 0.667 (2 of 3 sites)", out)
        self.assertIn("precision: 0.500 (2 of 4 peaks)", out)
        table = [line.split("\t") for line in out.splitlines()[4:]]
        self.assertEqual(table, [["0.01", "1", "0", "0.000"], ["0.05", "3", "1", "0.333"],
                                 ["0.1", "3", "1", "0.333"], ["0.2", "4", "2", "0.500"]])

    def test_narrowpeak_zero_based_and_its_q_value(self):
        # chr1 500-... in BED is bases 501-: on s2; 0-100 is bases 1-100, before s1.
        peaks = self.write("p.narrowPeak", "chr1\t500\t520\tp1\t0\t.\t5\t8\t3\t10\n"
                                           "chr1\t0\t100\tp2\t0\t.\t5\t8\t1.5\t10\n")
        out = self.evaluate(peaks)
        self.assertIn("recall: 0.333 (1 of 3 sites)", out)
        self.assertIn("precision: 0.500 (1 of 2 peaks)", out)
        self.assertIn("0.05\t2\t1\t0.500", out)  # q = 10^-1.5 = 0.032

    def test_a_peak_file_without_positions_is_refused(self):
        result = run(EVALUATE, self.truth, self.write("bad.cod", "#id\tchr\tfrom\tto\np\tchr1\t1\t2\n"))
        self.assertEqual(result.returncode, 1)
        self.assertIn("names no chr, start and end", result.stderr)


if __name__ == "__main__":
    unittest.main()
