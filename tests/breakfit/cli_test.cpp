// Black-box runs of the breakfit program in temporary folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support.hpp"

using namespace bftest;

namespace {

// Deterministic pseudo-random bases from a linear congruential step, with bits 16 and 17 of the
// state picking the base. The same seed always gives the same string, so two folders get identical
// genes and their outputs can be compared byte for byte.
std::string sequence(int length, unsigned seed = 7)
{
    static const char bases[] = "ACGT";
    std::string s;
    for (int i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        s += bases[(seed >> 16) & 3];
    }
    return s;
}

// One alignment line: name, strand, gene, position, and a read of length A's. The length matters
// for reverse reads, whose break lies at position + length; a reverse read at 1 of 2 bases breaks
// at 3.
std::string read(char strand, const std::string& gene, long long position, int length = 25)
{
    std::ostringstream line;
    line << "HWI-1:4:77#0/1\t" << strand << '\t' << gene << '\t' << position << '\t' << std::string(length, 'A') << '\n';
    return line.str();
}

// Repeating one line puts that many breaks at one place.
std::string repeatRead(int times, char strand, const std::string& gene, long long position)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += read(strand, gene, position);
    return out;
}

// The expected usage block is read from a data file so the whole output can be compared.
std::string usageText()
{
    std::ifstream in(std::string(BREAKFIT_DATA) + "/usage.txt", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// genes.fa with G1 (59 bases) and G2 (40 bases), reads on both strands.
void writeStandardFixture(const TempDir& dir)
{
    dir.write("genes.fa", ">G1 first gene\n" + sequence(59) + "\n>G2\n" + sequence(40, 3) + "\n");
    // G1 gets 60 forward reads at 10 and 3 reverse reads at 5, which break at 5 + 25 = 30. G2 gets
    // two forward reads at 1.
    dir.write("r.aln", repeatRead(60, '+', "G1", 10) + repeatRead(3, '-', "G1", 5) + repeatRead(2, '+', "G2", 1));
    dir.write("w.txt", flatWeights(0.1));
}

std::vector<std::string> standardArgs(std::vector<std::string> extra)
{
    // Every call built here carries -R; runs with it give output names a rand part.
    std::vector<std::string> args = {"-g", "genes.fa", "-a", "r.aln", "-R"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

}  // namespace

TEST(BreakfitCli, NoArgumentPrintsTheUsageBlockOnly)
{
    TempDir dir;
    // No arguments: exit code 0, the usage only, and no file written in the folder.
    const RunResult r = runBreakfit(dir, {});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, usageText());
    EXPECT_TRUE(dir.files().empty());
}

TEST(BreakfitCli, OptionChecksAndDirections)
{
    const std::string badParameter = "Error: Input Parameter not correct!\n";
    const std::string forwardFile = "r_ana_rand_F_1.00_reads_breaks.csv";
    const std::string reverseFile = "r_ana_rand_R_1.00_reads_breaks.csv";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string out;  // whole output, or its start when the run goes on
        bool forward, reverse;
    };
    // An unknown option, a wrongly cased one, or a value option at the end gives exit 1 and
    // nothing else. Otherwise -f needs -w1, -r needs -w2, and no direction flag means both
    // directions, asking for -w1 first. A missing weight option stops with exit 0 and no output
    // files. Flag order and repeats change nothing, and a missing gene file stops before any
    // output.
    const std::vector<Case> cases = {
        {{"-x"}, 1, badParameter, false, false},
        {standardArgs({"-W1", "w.txt"}), 1, badParameter, false, false},
        {standardArgs({"-w1", "w.txt", "-w2"}), 1, badParameter, false, false},
        {standardArgs({"-w2", "w.txt"}), 0, "No forward weight file specified\n", false, false},
        {standardArgs({"-r", "-w1", "w.txt"}), 0, "No reverse weight file specified\n", false, false},
        {standardArgs({"-f", "-w1", "w.txt"}), 0, "Sequences for 2 genes loaded\n", true, false},
        {standardArgs({"-r", "-w2", "w.txt"}), 0, "Sequences for 2 genes loaded\n", false, true},
        {standardArgs({"-f", "-r", "-w1", "w.txt", "-w2", "w.txt"}), 0, "Sequences", true, true},
        {standardArgs({"-r", "-f", "-w1", "w.txt", "-w2", "w.txt"}), 0, "Sequences", true, true},
        {standardArgs({"-f", "-f", "-w1", "w.txt"}), 0, "Sequences", true, false},
        {standardArgs({"-r", "-r", "-w2", "w.txt"}), 0, "Sequences", false, true},
        {{"-g", "missing.fa", "-a", "r.aln", "-w1", "w.txt", "-w2", "w.txt"}, 0, "Failed to open gene file\n", false,
         false},
    };
    // A fresh folder per case, so output files from one case cannot satisfy the next.
    for (const Case& c : cases) {
        TempDir dir;
        writeStandardFixture(dir);
        const RunResult r = runBreakfit(dir, c.args);
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        EXPECT_EQ(r.exitCode, c.exitCode);
        if (c.forward || c.reverse) {
            // When a direction runs, only the start of the output is fixed; the rest depends on
            // the fit, up to the final normalising line.
            EXPECT_EQ(r.out.substr(0, c.out.size()), c.out);
            EXPECT_NE(r.out.find("Finished Normalising\n"), std::string::npos);
        } else {
            EXPECT_EQ(r.out, c.out);
        }
        EXPECT_EQ(dir.exists(forwardFile), c.forward);
        EXPECT_EQ(dir.exists(reverseFile), c.reverse);
    }
}

TEST(BreakfitCli, OutputNamesFollowBaseNameScalarAndMode)
{
    TempDir dir;
    writeStandardFixture(dir);
    std::filesystem::create_directory(dir.file("data"));
    dir.write("data/run1.aln", dir.read("r.aln"));
    // Outputs take the alignment file's base name, without folder or .aln, and are written in the
    // working folder; the .alnmap goes beside the alignment file. -s 0.5 appears as 0.50 in the
    // names.
    ASSERT_EQ(runBreakfit(dir, {"-g", "genes.fa", "-a", "data/run1.aln", "-s", "0.5", "-f", "-w1", "w.txt", "-R"}).exitCode, 0);
    for (const char* name : {"run1_ana_rand_F_0.50_reads_breaks.csv", "run1_ana_rand_F_0.50_peaks.fa",
                             "run1_ana_rand_F_0.50_peaks.csv", "run1_ana_rand_F_genes.csv",
                             "run1_ana_rand_F_norm_genes.csv", "run1_ana_genes_sumary.csv", "data/run1.aln.alnmap"})
        EXPECT_TRUE(dir.exists(name)) << name;

    // Only "/" separates folders: a backslash path stays one file name.
    TempDir other;
    writeStandardFixture(other);
    other.write("C:\\data\\run1.aln", other.read("r.aln"));
    // Without -R the names lack the rand part. The backslashes stay in the base name, so the
    // outputs share the one-name file's prefix.
    ASSERT_EQ(runBreakfit(other, {"-g", "genes.fa", "-a", "C:\\data\\run1.aln", "-r", "-w2", "w.txt"}).exitCode, 0);
    EXPECT_TRUE(other.exists("C:\\data\\run1_ana_R_1.00_peaks.csv"));
    EXPECT_TRUE(other.exists("C:\\data\\run1_ana_genes_sumary.csv"));
}

TEST(BreakfitCli, UnusedValueOptionsChangeNoOutput)
{
    TempDir plain, extra;
    writeStandardFixture(plain);
    writeStandardFixture(extra);
    const auto base = standardArgs({"-w1", "w.txt", "-w2", "w.txt"});
    auto withExtra = base;
    // -l, -fo and -ro take values that alter neither the output nor any file's bytes.
    withExtra.insert(withExtra.end(), {"-l", "50", "-fo", "3", "-ro", "-9"});
    const RunResult a = runBreakfit(plain, base);
    const RunResult b = runBreakfit(extra, withExtra);
    EXPECT_EQ(a.out, b.out);
    ASSERT_EQ(plain.files(), extra.files());
    for (const auto& name : plain.files()) EXPECT_EQ(plain.read(name), extra.read(name)) << name;
}

TEST(BreakfitCli, AlignmentMapIsWrittenAndReusedWithIdenticalCounts)
{
    TempDir dir;
    const std::string c = sequence(31);
    // Genes of 3, 10 and 31 bases; B gets no read.
    dir.write("genes.fa", ">A\nACG\n>B\nACGTACGTAC\n>C\n" + c + "\n");
    // A: forward break at 0, reverse read at 1 of 2 bases breaks at 3.
    // C: breaks at 0 and 30 (the map starts a new line every 30 positions).
    dir.write("r.aln", read('+', "A", 0) + read('-', "A", 1, 2) + read('+', "C", 0) + read('+', "C", 0) +
                           read('+', "C", 30) + read('-', "C", 20, 10));
    dir.write("w.txt", flatWeights(0.1));
    const auto args = std::vector<std::string>{"-g", "genes.fa", "-a", "r.aln", "-R", "-f", "-w1", "w.txt"};
    ASSERT_EQ(runBreakfit(dir, args).exitCode, 0);
    std::string expectedC = ">C\n2:0,";
    // Position 0 holds 2:0 and positions 1 to 29 are empty. Position 30 starts a new line with
    // 1:1: the forward read at 30 and the reverse one at 20 + 10. Position 31 closes the line,
    // giving 32 entries for 31 bases, one per position 0..length.
    for (int j = 1; j < 32; ++j) expectedC += (j == 30 ? std::string("\n1:1,") : std::string(","));
    // A gene without breaks keeps only its header line, so >B is directly followed by >C.
    EXPECT_EQ(dir.read("r.aln.alnmap"), ">A\n1:0,,,0:1,\n>B\n" + expectedC + "\n");

    const std::string summary = dir.read("r_ana_genes_sumary.csv");
    const std::string table = dir.read("r_ana_rand_F_genes.csv");
    // B, having no breaks, has no summary row.
    EXPECT_EQ(summary,
              "gene,length,forwardBreaks,reverseBreaks,normalisedFBreaks,normalisedRBreaks\n"
              "A,3,1,1,0.000000,0.000000\n"
              "C,31,3,1,1.687500,0.000000\n");

    // Without the alignment file the map alone gives the same counts.
    std::filesystem::remove(dir.file("r.aln"));
    // Run again without r.aln, the existing r.aln.alnmap is read instead and must reproduce both
    // files.
    ASSERT_EQ(runBreakfit(dir, args).exitCode, 0);
    EXPECT_EQ(dir.read("r_ana_genes_sumary.csv"), summary);
    EXPECT_EQ(dir.read("r_ana_rand_F_genes.csv"), table);

    // A map named directly is read as a map; its base name keeps ".aln".
    ASSERT_EQ(runBreakfit(dir, {"-g", "genes.fa", "-a", "r.aln.alnmap", "-R", "-f", "-w1", "w.txt"}).exitCode, 0);
    EXPECT_EQ(dir.read("r.aln_ana_genes_sumary.csv"), summary);
}

TEST(BreakfitCli, MapPiecesOfEveryFormAddUpAndStopAtTheGeneEnd)
{
    TempDir dir;
    dir.write("genes.fa", ">A\nACGTA\n");
    // Positions 0..5: "12:3", " 5" (blank, no reverse), empty, "1:2x", a ten-digit
    // forward count, "2:1"; text after a line's last "," is ignored, and the
    // piece at 6 lies beyond the gene; ZZ is not a gene of the file.
    dir.write("m.alnmap", ">A\n12:3, 5,,1:2x,7\n1234567890:1,2:1,\r\n9:9,\n>ZZ\n5:5,\n");
    dir.write("w.txt", flatWeights(0.1));
    ASSERT_EQ(runBreakfit(dir, {"-g", "genes.fa", "-a", "m.alnmap", "-R", "-f", "-w1", "w.txt"}).exitCode, 0);
    // Forward 12 + 5 + 0 + 1 + 1234567890 + 2 = 1234567910 and reverse 3 + 0 + 0 + 2 + 1 + 1 = 7.
    // The x after 1:2 is dropped, the 9:9 piece at position 6 and the ZZ pieces are not counted,
    // and the summary keeps every digit.
    EXPECT_NE(dir.read("m_ana_genes_sumary.csv").find("\nA,5,1234567910,7,"), std::string::npos);
    // The reads column (the fifth) of positions 0..4; the counts are floats.
    const auto rows = lines(dir.read("m_ana_rand_F_1.00_reads_breaks.csv"));
    ASSERT_GE(rows.size(), 6u);
    // As a float, 1234567890 becomes 1234567936, the nearest value near that size, where the
    // 24-bit mantissa steps by 128.
    const char* reads[] = {"12.0", " 5.0", " 0.0", " 1.0", "1234567936.0"};
    for (int k = 0; k < 5; ++k) {
        std::size_t at = 0;
        // Skips four commas to reach the fifth field.
        for (int comma = 0; comma < 4; ++comma) at = rows[1 + k].find(',', at) + 1;
        EXPECT_EQ(rows[1 + k].substr(at, rows[1 + k].find(',', at) - at), reads[k]) << rows[1 + k];
    }
}

TEST(BreakfitCli, TwoAlignmentFilesKeepSeparateMapsAndAddUp)
{
    TempDir dir;
    dir.write("genes.fa", ">A\nACGTACGTAC\n");
    // one.aln has two forward reads at 2 and a reverse read at 0 of 3 bases, breaking at 3;
    // two.aln has forward reads at 2 and 5.
    dir.write("one.aln", read('+', "A", 2) + read('+', "A", 2) + read('-', "A", 0, 3));
    dir.write("two.aln", read('+', "A", 2) + read('+', "A", 5));
    dir.write("w.txt", flatWeights(0.1, 2));
    const std::vector<std::string> args = {"-g", "genes.fa", "-a", "one.aln", "-a2", "two.aln",
                                           "-R", "-f", "-w1", "w.txt"};
    ASSERT_EQ(runBreakfit(dir, args).exitCode, 0);
    // Each alignment file gets its own map, with 11 entries for positions 0..10.
    EXPECT_EQ(dir.read("one.aln.alnmap"), ">A\n,,2:0,0:1,,,,,,,,\n");
    EXPECT_EQ(dir.read("two.aln.alnmap"), ">A\n,,1:0,,,1:0,,,,,,\n");
    const std::string summary = dir.read("one_ana_genes_sumary.csv");
    // The summary, named after the first file, adds both maps: forward 2 + 2 = 4, reverse 1.
    EXPECT_NE(summary.find("\nA,10,4,1,"), std::string::npos) << summary;

    // The second run reads both maps and sees the same sum.
    ASSERT_EQ(runBreakfit(dir, args).exitCode, 0);
    EXPECT_EQ(dir.read("one_ana_genes_sumary.csv"), summary);
}

TEST(BreakfitCli, AlignmentLinesThatAreOddOrBroken)
{
    TempDir dir;
    dir.write("genes.fa", ">A\nACG\n");
    std::string lines;
    lines += "ERR123.1 HWI-1:4#0\t+\tA\t0\tAC\n";        // ERR name ends at the blank
    lines += read('-', "A", 1, 2);                         // reverse: 1 + 2 = 3
    lines += read('+', "A", 4);                            // forward beyond the gene
    lines += read('+', "A", -2);                           // negative forward
    lines += read('-', "A", 2, 4);                         // reverse index 6 > 3
    lines += read('-', "A", -1, 2);                        // starts before the gene, ends at 1
    lines += read('-', "A", -5, 2);                        // ends before the gene: -3
    lines += read('+', "A", 99999999999LL);                // saturates, still reported
    lines += read('+', "ZZ", 0);                           // unknown gene
    lines += "HWI-1:4:77#0/1\t+\tA\n";                     // missing fields: position 0
    lines += "HWI-1:4:77#0/1\t-\tA\t0\tAC\r\n";            // CR LF: index 2, not 3
    lines += "HWI-1:4:77#0/1\t+\tA\t0\t" + std::string(20000, 'A') + "\t" + "x\t-\tA\t0\n";  // over-long
    lines += std::string("\x01\x02\0\xff\xfe", 5) + "\n";  // binary garbage
    dir.write("r.aln", lines);
    dir.write("w.txt", flatWeights(0.1, 1));
    const RunResult r = runBreakfit(dir, {"-g", "genes.fa", "-a", "r.aln", "-R", "-f", "-w1", "w.txt"});
    ASSERT_EQ(r.exitCode, 0);
    // Reads off the gene are reported with their break index, and a position too large saturates
    // to 2147483647. Unknown gene names get their own message, including the empty name left by
    // the binary line.
    for (const char* message : {"Error A 4\n", "Error A -2\n", "Error A 6\n", "Error A -3\n", "Error A 2147483647\n",
                                "Unable to find gene data for ZZ\n", "Unable to find gene data for \n"})
        EXPECT_NE(r.out.find(message), std::string::npos) << message;
    // The over-long line counts once; its tail is not a read of its own.
    EXPECT_EQ(dir.read("r.aln.alnmap"), ">A\n3:0,0:1,0:1,0:1,\n");
    // The map holds only the six breaks placed on the gene: forward at 0 from the ERR, short and
    // over-long lines, and reverse at 1, 2 and 3. The summary also counts the reported off-gene
    // reads: 3 + 3 = 6 forward and 3 + 2 = 5 reverse.
    EXPECT_NE(dir.read("r_ana_genes_sumary.csv").find("\nA,3,6,5,"), std::string::npos);
}

TEST(BreakfitCli, GeneFileVariants)
{
    struct Case {
        std::string content;
        int genes;
        std::string summaryRow;  // "" when no gene has breaks
    };
    // A description after a blank is dropped, and CRLF endings are read. Sequence before the first
    // header belongs to no gene, an empty file has no genes, and a header without sequence makes a
    // gene of length 0. A tab stays in the name, so the read for A lands on the second, 4-base
    // gene.
    const std::vector<Case> cases = {
        {">A some description\nAC\nGT\n>B\nAAAA\n", 2, "A,4,"},
        {">A\r\nACGT\r\n>B\r\nAAAA\r\n", 2, "A,4,"},
        {"ACGT\n>A\nACGT\n", 0, ""},
        {"", 0, ""},
        {">A\n", 1, "A,0,"},
        {">A\tx\nAC\n>A\nAAAA\n", 2, "A,4,"},  // only a blank ends a name: the reads are the second A's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        TempDir dir;
        dir.write("genes.fa", c.content);
        dir.write("r.aln", read('+', "A", 0));
        dir.write("w.txt", flatWeights(0.1, 1));
        const RunResult r = runBreakfit(dir, {"-g", "genes.fa", "-a", "r.aln", "-R", "-f", "-w1", "w.txt"});
        EXPECT_EQ(r.exitCode, 0);
        // The first output line reports how many genes were loaded.
        EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "Sequences for " + std::to_string(c.genes) + " genes loaded\n");
        const auto summary = lines(dir.read("r_ana_genes_sumary.csv"));
        if (c.summaryRow.empty()) {
            // With no gene for the read, the summary has only its header line.
            EXPECT_EQ(summary.size(), 1u);
        } else {
            ASSERT_EQ(summary.size(), 2u);
            EXPECT_EQ(summary[1].substr(0, c.summaryRow.size()), c.summaryRow);
        }
    }
}

TEST(BreakfitCli, UniformModeSpreadsBreaksAndRunsTheRecurrence)
{
    TempDir dir;
    writeStandardFixture(dir);  // G1: 59 bases, 60 forward breaks at 10
    ASSERT_EQ(runBreakfit(dir, standardArgs({"-f", "-w1", "w.txt"})).exitCode, 0);
    const auto rows = lines(dir.read("r_ana_rand_F_1.00_reads_breaks.csv"));
    // One row per gene position after a header: G1's 59, then G2's 40.
    ASSERT_EQ(rows.size(), 1u + 59 + 40);
    // Width 4 leaves V = 55 positions, each with y = 60 / 60.
    // Position 0 keeps m = 3, so W0 = 3 and X0 = -2 flow into position 1.
    EXPECT_EQ(rows[1].substr(6), ",3.000000, 0.0, 1.0, 1.0, 0.0,-3.0, 3.0");
    EXPECT_EQ(rows[2].substr(6), ",0.100000, 0.0, 1.0,-1.0, 0.0, 0.0,-0.1");
    // rows[11] is position 10, where the 60 reads are.
    EXPECT_EQ(rows[11].substr(7, 19), ",0.100000,60.0, 1.0");
    EXPECT_NE(rows[55].find(",0.100000, 0.0, 1.0,"), std::string::npos);    // k = 54, last spread position
    EXPECT_NE(rows[56].find(",0.000000, 0.0, 0.0, 0.0,"), std::string::npos);  // k = 55: nothing spread
    EXPECT_NE(dir.read("r_ana_genes_sumary.csv").find("G1,59,60,3,55.000000,0.000000"), std::string::npos);
    EXPECT_EQ(lines(dir.read("r_ana_rand_F_norm_genes.csv"))[1], "55.000000,1.756097,");  // G2: 36 * 2 / 41
}

TEST(BreakfitCli, PeaksScanEveryThirdPositionWithPaddedWindows)
{
    TempDir dir;
    const std::string g = sequence(80);
    dir.write("genes.fa", ">P\n" + g + "\n");
    // A map given directly: 8200 breaks at 0 spread over 81 positions, y > 100.
    dir.write("m.alnmap", ">P\n8200:0,\n");
    dir.write("w.txt", flatWeights(0.1));
    ASSERT_EQ(runBreakfit(dir, {"-g", "genes.fa", "-a", "m.alnmap", "-R", "-f", "-w1", "w.txt"}).exitCode, 0);
    const auto csv = lines(dir.read("m_ana_rand_F_1.00_peaks.csv"));
    ASSERT_EQ(csv.size(), 1u + 15);  // k = 0, 3, ... 42 (V - 33 = 43)
    EXPECT_EQ(csv[0], "index,gene,N,peak,seq");
    // Each window reaches 30 bases on either side of k, padded with X before the gene start. k = 3
    // gives 27 X and bases 0..32, k = 30 the first 60 bases, and k = 42 bases 12..71. The index
    // counts from 1.
    EXPECT_EQ(csv[1], "1,P,0,101.234566," + std::string(30, 'X') + g.substr(0, 30));
    EXPECT_EQ(csv[2], "2,P,3,101.234566," + std::string(27, 'X') + g.substr(0, 33));
    EXPECT_EQ(csv[11], "11,P,30,101.234566," + g.substr(0, 60));
    EXPECT_EQ(csv[15], "15,P,42,101.234566," + g.substr(12, 60));
    const auto fasta = lines(dir.read("m_ana_rand_F_1.00_peaks.fa"));
    // Two lines per peak, a header and its window: 15 peaks make 30 lines.
    ASSERT_EQ(fasta.size(), 30u);
    EXPECT_EQ(fasta[0], ">1,P,0,101.234566");
    EXPECT_EQ(fasta[1], std::string(30, 'X') + g.substr(0, 30));
}

TEST(BreakfitCli, GeneTablesListGenesByBreaksWithFillers)
{
    TempDir dir;
    dir.write("genes.fa", ">P\nACGTA\n>Q\nACGTACG\n>R\nAC\n>S\nACGT\n");
    // Forward totals are P 5 at 1, Q 4 at 2 plus 1 at 0, and R 9 at 2. S has only a reverse read
    // at 0 of 1 base, breaking at 1.
    std::string reads = repeatRead(5, '+', "P", 1) + repeatRead(4, '+', "Q", 2) + read('+', "Q", 0) +
                        repeatRead(9, '+', "R", 2) + read('-', "S", 0, 1);  // S: reverse breaks only
    dir.write("r.aln", reads);
    dir.write("w.txt", flatWeights(0.1, 1));
    ASSERT_EQ(runBreakfit(dir, {"-g", "genes.fa", "-a", "r.aln", "-R", "-w1", "w.txt", "-w2", "w.txt"}).exitCode, 0);
    // Equal totals: the later gene (Q) comes first. S never appears.
    const auto raw = lines(dir.read("r_ana_rand_F_genes.csv"));
    // Four leading rows, then one row per position of the longest column, Q's 0..7.
    ASSERT_EQ(raw.size(), 4u + 8);
    EXPECT_EQ(raw[0], "R,Q,P,");
    EXPECT_EQ(raw[1], "9,5,5,");
    // Row 2 holds the lengths, then comes a blank row, then position values from row 4 on.
    // Position 0 shows Q's single read; position 2 shows R's 9 and Q's 4.
    EXPECT_EQ(raw[2], "2,7,5,");
    EXPECT_EQ(raw[3], "");
    EXPECT_EQ(raw[4], "0.000000,1.000000,0.000000,");
    EXPECT_EQ(raw[6], "9.000000,4.000000,0.000000,");
    EXPECT_EQ(raw[7], ",0.000000,0.000000,");  // R ends at its length + 1
    // At position 7 only Q, of length 7, still has an entry; P stops at 5 and R at 2.
    EXPECT_EQ(raw[11], ",0.000000,,");
    const auto reverseRaw = lines(dir.read("r_ana_rand_R_genes.csv"));
    // The reverse table keeps the forward order and members, so S, with reverse breaks only, is
    // still absent and every total is 0.
    EXPECT_EQ(reverseRaw[0], "R,Q,P,");
    EXPECT_EQ(reverseRaw[1], "0,0,0,");
    // The reverse normalised rows show what the forward pass kept (y).
    const auto norm = lines(dir.read("r_ana_rand_R_norm_genes.csv"));
    const auto forwardNorm = lines(dir.read("r_ana_rand_F_norm_genes.csv"));
    for (std::size_t i = 4; i < norm.size(); ++i) EXPECT_EQ(norm[i], forwardNorm[i]) << i;
    // S still gets its summary row, with one reverse break.
    EXPECT_NE(dir.read("r_ana_genes_sumary.csv").find("\nS,4,0,1,"), std::string::npos);
}

TEST(BreakfitCli, MalformedWeightFilesStopTheRunWithTheirLine)
{
    const std::string row = "0.25,0.25,0.25,0.25,Y\n";
    struct Case {
        std::string content;
        std::string message;
    };
    // Each case names the 1-based line of the problem; the run exits with 1 and writes no output
    // file.
    const std::vector<Case> cases = {
        {"[pssmblock0\n[pssmweights0\n" + row + "0.25,0.25,0.25\n", "line 4: row with fewer than four probabilities"},
        {"[pssmblock0\n[pssmweights0\n" + row + "gain,2\n", "line 4: gain line without its second \",\""},
        {"[pssmblock0\n[pssmweights0\n" + row + "[pssmblock1\n[pssmweights0\n" + row + "[globals]\n1\n",
         "line 8: a model of two or more blocks needs three globals, found 1"},
        {"[pssmblock0\n[pssmweights0\n" + row + "[pssmweights1\n" + row + "[pssmscalers1\n0.5\n[pssmblock2\n"
         "[pssmweights0\n" + row + "[pssmscalers0\n1\n[globals]\n0\n1\n0\n",
         "line 11: scalers section outside the scaled block"},
        {"[pssmblock-3\n", "line 1: block number out of range"},
        {"[pssmblock0\n[pssmscalers4\n", "line 2: no weight set 4 to scale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        TempDir dir;
        writeStandardFixture(dir);
        dir.write("bad.txt", c.content);
        const RunResult r = runBreakfit(dir, standardArgs({"-f", "-w1", "bad.txt"}));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.out.find("Malformed weight file bad.txt, " + c.message), std::string::npos) << r.out;
        EXPECT_FALSE(dir.exists("r_ana_rand_F_1.00_reads_breaks.csv"));
        EXPECT_FALSE(dir.exists("r_ana_genes_sumary.csv"));
    }
}

TEST(BreakfitCli, UnreadableWeightFileFallsBackToTheDefaultModel)
{
    TempDir dir;
    writeStandardFixture(dir);
    // A weight file that cannot be opened is not an error: the run reports it and goes on.
    const RunResult r = runBreakfit(dir, standardArgs({"-f", "-w1", "nope.txt"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("Unable to open weights file nope.txt\n"), std::string::npos);
    // Default: 8 neutral rows, identity calibration, so m = 1 where scored.
    const auto rows = lines(dir.read("r_ana_rand_F_1.00_reads_breaks.csv"));
    EXPECT_NE(rows[2].find(",1.000000,"), std::string::npos) << rows[2];
    EXPECT_NE(rows[51].find(",1.000000,"), std::string::npos) << rows[51];  // k = 50 = L - 8 - 1: last scored
    EXPECT_NE(rows[52].find(",0.000000,"), std::string::npos) << rows[52];
}

TEST(BreakfitCli, FittedRunsRepeatByteForByte)
{
    const auto fixture = [](const TempDir& dir) {
        dir.write("genes.fa", ">F\n" + sequence(254) + "\n");
        dir.write("r.aln", repeatRead(30, '+', "F", 20) + repeatRead(12, '+', "F", 21) + repeatRead(8, '+', "F", 150) +
                               repeatRead(6, '-', "F", 40));
        dir.write("w.txt", flatWeights(0.2));
    };
    TempDir a, b;
    fixture(a);
    fixture(b);
    const std::vector<std::string> args = {"-g", "genes.fa", "-a", "r.aln", "-w1", "w.txt", "-w2", "w.txt"};
    // Two separate folders run the same input, so equal outputs show these results depend on the
    // input alone.
    const RunResult first = runBreakfit(a, args);
    const RunResult second = runBreakfit(b, args);
    ASSERT_EQ(first.exitCode, 0);
    // 250 fitted positions: windows at 0, 100 and 200.
    for (const char* start : {"Optimising F starting from 0\n", "Optimising F starting from 100\n",
                              "Optimising F starting from 200\n"})
        EXPECT_NE(first.out.find(start), std::string::npos) << start;
    // No fourth window, since the 250 fitted positions end before 300.
    EXPECT_EQ(first.out.find("starting from 300"), std::string::npos);
    EXPECT_EQ(first.out, second.out);
    ASSERT_EQ(a.files(), b.files());
    for (const auto& name : a.files()) EXPECT_EQ(a.read(name), b.read(name)) << name;
    // The fitted reads file, named without rand, has a row for F at 20.
    EXPECT_NE(a.read("r_ana_F_1.00_reads_breaks.csv").find("\nF,20,"), std::string::npos);
}

namespace {
std::vector<std::string> fields(const std::string& row)
{
    std::vector<std::string> out;
    std::istringstream in(row);
    // A trailing comma yields no empty last field, since getline stops at the end of the text.
    for (std::string field; std::getline(in, field, ',');) out.push_back(field);
    return out;
}

void writeFittedFixture(const TempDir& dir)
{
    dir.write("genes.fa", ">F\n" + sequence(254) + "\n");
    dir.write("r.aln", repeatRead(30, '+', "F", 20) + repeatRead(12, '+', "F", 21) + repeatRead(8, '+', "F", 150) +
                           repeatRead(6, '-', "F", 40));
    dir.write("w.txt", flatWeights(0.2));
}

std::size_t occurrences(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    // The search resumes one past each match, so overlapping matches count too.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}
}  // namespace

TEST(BreakfitCli, ReversedModelTestMapsTheFlowBackOntoGenePositions)
{
    // 12 bases, m = 0.1 at 1..9, 26 breaks at 5. Reversed, 2 molecules enter
    // at each of the positions 0..9 (gene positions 12..3); m is 0 at the
    // first three, so 8 molecules reach reversed position 3, gene position 9.
    TempDir dir;
    dir.write("genes.fa", ">G\n" + sequence(12) + "\n");
    dir.write("r.aln", repeatRead(26, '+', "G", 5));
    dir.write("w.txt", flatWeights(0.1, 2));
    ASSERT_EQ(runBreakfit(dir, {"-g", "genes.fa", "-a", "r.aln", "-R", "-RS", "-f", "-w1", "w.txt"}).exitCode, 0);
    const auto rows = lines(dir.read("r_ana_rand_F_1.00_reads_breaks.csv"));
    ASSERT_EQ(rows.size(), 1u + 12);
    struct Row {
        int k;
        const char *m, *reads, *y, *outstanding, *predicted;
    };
    const Row expected[] = {
        {0, "3.000000", " 0.0", " 0.0", " 0.0", " 0.0"},   // position 0 has no flow
        {2, "0.100000", " 0.0", " 0.0", " 0.0", " 0.0"},   // reversed 10: beyond the spread
        {3, "0.100000", " 0.0", " 2.0", "13.6", " 1.4"},   // reversed 9: the last computed
        {5, "0.100000", "26.0", " 2.0", "12.1", " 1.2"},   // the counts stay at their place
        {9, "0.100000", " 0.0", " 2.0", " 8.0", " 0.8"},   // reversed 3: the first m above 0
        {10, "0.000000", " 0.0", " 2.0", " 6.0", " 0.0"},
        {11, "0.000000", " 0.0", " 2.0", " 4.0", " 0.0"},  // reversed 1: X = 2 + 2
    };
    for (const Row& e : expected) {
        // Ten comma fields per row: 1 is k, 3 m, 4 reads, 5 y, 6 outstanding and 9 predicted.
        // Predicted is m times outstanding, so 0.1 × 13.6 = 1.36 shows as 1.4.
        const auto f = fields(rows[1 + static_cast<std::size_t>(e.k)]);
        ASSERT_EQ(f.size(), 10u) << e.k;
        EXPECT_EQ(f[1], std::to_string(e.k));
        EXPECT_EQ(f[3], e.m) << e.k;
        EXPECT_EQ(f[4], e.reads) << e.k;
        EXPECT_EQ(f[5], e.y) << e.k;
        EXPECT_EQ(f[6], e.outstanding) << e.k;
        EXPECT_EQ(f[9], e.predicted) << e.k;
    }
}

TEST(BreakfitCli, ExactAndIdleFitsSayWhatRanAndWriteTheSameFiles)
{
    TempDir standard, exact, idle;
    for (const TempDir* dir : {&standard, &exact, &idle}) writeFittedFixture(*dir);
    const std::vector<std::string> args = {"-g", "genes.fa", "-a", "r.aln", "-w1", "w.txt", "-w2", "w.txt"};
    auto with = [&args](std::vector<std::string> extra) {
        extra.insert(extra.begin(), args.begin(), args.end());
        return extra;
    };
    const RunResult s = runBreakfit(standard, args);
    const RunResult e = runBreakfit(exact, with({"-exact"}));
    const RunResult i = runBreakfit(idle, with({"-idle", "500"}));
    for (const RunResult* r : {&s, &e, &i}) {
        EXPECT_EQ(r->exitCode, 0);
        // Each run optimises two directions of three windows, six in all, and ends with the
        // 21-character normalising line.
        EXPECT_EQ(occurrences(r->out, "*********************************\nOptimising F starting from "), 6u);
        EXPECT_EQ(r->out.substr(r->out.size() - 21), "Finished Normalising\n");
    }
    // Only the file names are compared here; for content, just the reads file's row count is
    // checked.
    EXPECT_EQ(standard.files(), exact.files());
    EXPECT_EQ(standard.files(), idle.files());

    // Two directions of three windows each, every one named by the solver.
    EXPECT_EQ(occurrences(e.out, "Exact solver: "), 6u);
    // The exact solver also names itself in progress.csv, once per window.
    EXPECT_EQ(occurrences(exact.read("progress.csv"), ",Exact solver\n"), 6u);
    EXPECT_EQ(e.out.find("AVERAGING"), std::string::npos);
    EXPECT_NE(e.out.find("Exact solver (-exact): 6 windows solved exactly\nFinished Normalising\n"), std::string::npos);
    EXPECT_NE(i.out.find("windows ended after 500 evaluations without a stall\nFinished Normalising\n"),
              std::string::npos);
    EXPECT_NE(i.out.find("Early stop (-idle 500): "), std::string::npos);
    EXPECT_EQ(s.out.find("Exact solver"), std::string::npos);
    EXPECT_EQ(s.out.find("Early stop"), std::string::npos);
    // The same rows, with the exact molecule counts.
    EXPECT_EQ(lines(standard.read("r_ana_F_1.00_reads_breaks.csv")).size(),
              lines(exact.read("r_ana_F_1.00_reads_breaks.csv")).size());

    // An -idle value must be a positive number; 0, a negative number or text is a parameter error.
    for (const char* bad : {"0", "-5", "x"}) {
        TempDir dir;
        writeFittedFixture(dir);
        EXPECT_EQ(runBreakfit(dir, with({"-idle", bad})).out, "Error: Input Parameter not correct!\n") << bad;
    }
}

TEST(BreakfitCli, LaneParallelFitIsThePlainFitByteForByte)
{
    // A small generated data set: two genes of several windows, reads on
    // both strands at random places and in random numbers. Sparse reads give
    // small windows that end after many stalls (averaging and
    // re-orthogonalising); dense reads give windows of more than 32 fitted
    // positions, where the lanes are used, ended early by -idle.
    const auto fixture = [](const TempDir& dir, int groups) {
        dir.write("genes.fa", ">A\n" + sequence(330) + "\n>B\n" + sequence(150, 5) + "\n");
        std::string reads;
        unsigned seed = 11;
        const auto next = [&seed](unsigned range) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % range;
        };
        for (int i = 0; i < groups; ++i) {
            const bool onA = next(3) != 0;
            // A group is usually 1 to 12 reads; about one in 40 is 151.
            const int times = 1 + static_cast<int>(next(40) == 0 ? 150 : next(12));
            const char strand = next(2) ? '+' : '-';
            // Positions range over each gene's whole length, 330 or 150.
            reads += repeatRead(times, strand, onA ? "A" : "B", next(onA ? 330 : 150));
        }
        dir.write("r.aln", reads);
        dir.write("w.txt", flatWeights(0.2));
    };
    // A low count threshold weighs most counts down, a part of the sum that
    // rounds differently in any other order.
    const std::vector<std::string> args = {"-g", "genes.fa", "-a", "r.aln", "-w1", "w.txt", "-w2", "w.txt", "-t", "5"};
    // 16 groups give 8 windows and 500 groups give 12, each run compared with and without -plain.
    const struct {
        int groups;
        std::vector<std::string> extra;
        std::size_t windows;
    } cases[] = {{16, {}, 8}, {16, {"-idle", "3000"}, 8}, {500, {"-idle", "4000"}, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.groups) + " read groups" + (c.extra.empty() ? "" : ", -idle"));
        TempDir lanes, plain;
        fixture(lanes, c.groups);
        fixture(plain, c.groups);
        std::vector<std::string> withExtra = args;
        withExtra.insert(withExtra.end(), c.extra.begin(), c.extra.end());
        const RunResult l = runBreakfit(lanes, withExtra);
        withExtra.push_back("-plain");
        const RunResult p = runBreakfit(plain, withExtra);
        ASSERT_EQ(l.exitCode, 0);
        ASSERT_EQ(p.exitCode, 0);
        EXPECT_EQ(occurrences(l.out, "Optimising "), c.windows);
        // Averaging is expected in every case, so the stalled path is compared too.
        EXPECT_NE(l.out.find("AVERAGING"), std::string::npos);
        // EXPECT_TRUE of a comparison keeps gtest from printing both long outputs when they
        // differ.
        EXPECT_TRUE(l.out == p.out) << "standard output differs";
        ASSERT_EQ(lanes.files(), plain.files());
        for (const std::string& name : lanes.files()) EXPECT_TRUE(lanes.read(name) == plain.read(name)) << name;
    }
}

TEST(BreakfitCli, WindowThatCannotBeFittedExactlyRunsToTheCap)
{
    // One window of 10 positions whose counts no flow matches exactly: the
    // simplex keeps creeping downhill and stalls once, so only the
    // 1,000,000-evaluation cap ends it, unless -idle does earlier.
    const auto fixture = [](const TempDir& dir) {
        dir.write("genes.fa", ">C\n" + sequence(14) + "\n");
        std::string reads;
        // Counts are 2 + (37p mod 11): 2, 6 and 10 for p = 0, 1 and 2.
        for (int p = 0; p < 10; ++p) reads += repeatRead(2 + (p * 37) % 11, '+', "C", p);
        dir.write("r.aln", reads);
        dir.write("w.txt", flatWeights(0.2));
    };
    // The largest main counter of the printed progress lines "\n%i,%4.1f,%4.1f\n".
    const auto lastCounter = [](const std::string& out) {
        long long largest = -1;
        for (const std::string& line : lines(out)) {
            const auto f = fields(line);
            // Progress lines have three fields with a plain number first; every other line is
            // skipped.
            if (f.size() == 3 && !f[0].empty() && f[0].find_first_not_of("0123456789") == std::string::npos)
                largest = std::max(largest, std::stoll(f[0]));
        }
        return largest;
    };
    TempDir standard, idle;
    fixture(standard);
    fixture(idle);
    const RunResult s = runBreakfit(standard, {"-g", "genes.fa", "-a", "r.aln", "-f", "-w1", "w.txt"});
    ASSERT_EQ(s.exitCode, 0);
    // Progress is printed at least every 1000 ticks, a tick every 101 evaluations.
    EXPECT_GE(lastCounter(s.out), 1000000 - 101 * 1000);
    EXPECT_LE(lastCounter(s.out), 1000000 + 2);
    EXPECT_LT(occurrences(s.out, "average count = "), 11u);

    const RunResult i = runBreakfit(idle, {"-g", "genes.fa", "-a", "r.aln", "-f", "-w1", "w.txt", "-idle", "100000"});
    // With -idle 100000 the window stops long before the cap and says so.
    EXPECT_LT(lastCounter(i.out), 500000);
    EXPECT_NE(i.out.find("Early stop (-idle 100000): 1 windows ended after 100000 evaluations without a stall\n"),
              std::string::npos);
}
