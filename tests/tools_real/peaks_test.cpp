// The ChIP-seq window tools run as processes on read BARs made by
// reads_to_signal from small ALN files whose windows and peaks are worked
// out by hand in the comments.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tool_process.h"

namespace korvan::tools::test {
namespace {

// COUNT reads at POS on STRAND of CHR, as ALN lines.
std::string Reads(const std::string& chr, int pos, char strand, int count = 1) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += chr + "\t" + std::to_string(pos) + "\t" + strand + "\n";
  return lines;
}

// Writes NAME.aln and makes the read BAR NAME.bar from it.
std::string ReadBar(const ScratchFolder& folder, const std::string& name, const std::string& aln) {
  WriteFile(folder / (name + ".aln"), aln);
  const ToolRun run = RunTool("reads_to_signal", {"-i", folder / (name + ".aln"), "-o", folder / (name + ".bar")});
  EXPECT_EQ(run.status, 0) << run.output;
  return folder / (name + ".bar");
}

// id chr start end reads forward reverse of each peak.
std::vector<std::string> Peaks(const std::string& cod) {
  std::vector<std::string> peaks;
  for (const auto& row : Rows(cod)) {
    peaks.push_back(row[0] + " " + row[1] + ":" + row[2] + "-" + row[3] + " reads " + row[5] + " (" + row[7] + "+ " +
                    row[8] + "-)");
  }
  return peaks;
}

TEST(ReadsWindowStats, CountsWindowsToTheChromosomeEndAndLeavesOutReadsPastIt) {
  // chr1 is 250 bases: windows 1-100 (reads at 1 and 100), 101-200 (101),
  // 201-250 (250; the read at 260 lies past the end). chr2, 120 bases,
  // has no read: two empty windows.
  ScratchFolder folder;
  Genome(folder, "chr1\nchr2\n", "250\n120\n");
  const std::string bar =
      ReadBar(folder, "s", Reads("chr1", 1, '+') + Reads("chr1", 100, '-') + Reads("chr1", 101, '+') +
                               Reads("chr1", 250, '-') + Reads("chr1", 260, '+'));
  const ToolRun run = RunTool("reads_window_stats", {"-i", bar, "-g", folder / "chrlist.txt", "-l",
                                                     folder / "chrlen.txt", "-w", "100", "-o", folder / "x.txt", "-z", "0"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("1 reads past a chromosome's end left out"), std::string::npos) << run.output;
  const std::string report = ReadFile(folder / "x.txt");
  EXPECT_NE(report.find("# windows: 5, reads: 4\n"), std::string::npos) << report;
  const auto rows = Rows(report);
  ASSERT_GE(rows.size(), 3u);
  // reads, windows with exactly that many, windows with at least that many
  EXPECT_EQ((std::vector<std::string>{rows[0][0], rows[0][1], rows[0][2]}), (std::vector<std::string>{"0", "2", "5"}));
  EXPECT_EQ((std::vector<std::string>{rows[1][0], rows[1][1], rows[1][2]}), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ((std::vector<std::string>{rows[2][0], rows[2][1], rows[2][2]}), (std::vector<std::string>{"2", "1", "1"}));
}

// One pile at 1000-1150: forward 5' ends at 1000 (3) and 1010, reverse at
// 1150 (3) and 1140. With windows of 100 every 50 and a cut-off of 3,
// windows 901-1000 (3 reads), 951-1050 (4), 1051-1150 (4) and 1101-1200
// (4) are called (1001-1100 holds 1): one region, 901 to 1200, its summit
// the middle of the first busiest window, 1000. A second pile of 4 forward
// reads at 1500 gives windows 1401-1500 and 1451-1550, cut at the last
// read, 1500, which ends the chromosome as far as the tool knows; 200
// bases lie between the two.
std::string TwoPiles() {
  return Reads("chr1", 1000, '+', 3) + Reads("chr1", 1010, '+') + Reads("chr1", 1140, '-') +
         Reads("chr1", 1150, '-', 3) + Reads("chr1", 1500, '+', 4);
}

TEST(ReadsPeaks, MergesRefinesAndFiltersAsAsked) {
  struct Case {
    const char* label;
    std::vector<std::string> options;
    std::vector<std::string> peaks;
  };
  const Case cases[] = {
      {"plain", {}, {"peak1 chr1:901-1200 reads 8 (4+ 4-)", "peak2 chr1:1401-1500 reads 4 (4+ 0-)"}},
      {"gap too small", {"-g", "199"}, {"peak1 chr1:901-1200 reads 8 (4+ 4-)", "peak2 chr1:1401-1500 reads 4 (4+ 0-)"}},
      {"gap bridged", {"-g", "200"}, {"peak1 chr1:901-1500 reads 12 (8+ 4-)"}},
      {"short peak dropped", {"-l", "101"}, {"peak1 chr1:901-1200 reads 8 (4+ 4-)"}},
      // The busiest forward end left of the summit, the busiest reverse end
      // right of it; the second pile has neither and keeps its bounds.
      {"refined", {"-br", "1"}, {"peak1 chr1:1000-1150 reads 8 (4+ 4-)", "peak2 chr1:1401-1500 reads 4 (4+ 0-)"}},
      {"refined and widened", {"-br", "20"}, {"peak1 chr1:980-1170 reads 8 (4+ 4-)", "peak2 chr1:1401-1500 reads 4 (4+ 0-)"}},
      // The second pile has no reverse read.
      {"single strand filter", {"-ssf", "1", "-cf", "1", "-cr", "1"}, {"peak1 chr1:901-1200 reads 8 (4+ 4-)"}},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    const std::string bar = ReadBar(folder, "s", TwoPiles());
    std::vector<std::string> arguments = {"-i", bar, "-d", folder.path().string() + "/", "-o", "p", "-w", "100",
                                          "-s", "50", "-c", "3", "-z", "0"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ToolRun run = RunTool("reads_peaks", arguments);
    ASSERT_EQ(run.status, 0) << c.label << ": " << run.output;
    EXPECT_EQ(Peaks(ReadFile(folder / "p.cod")), c.peaks) << c.label;
  }
}

TEST(ReadsPeaks, WritesEveryOutputWhenNoWindowIsCalled) {
  ScratchFolder folder;
  const std::string bar = ReadBar(folder, "s", TwoPiles());
  const ToolRun run = RunTool("reads_peaks", {"-i", bar, "-d", folder.path().string(), "-o", "none", "-c", "1000"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(folder / "none.cod"),
            "#id\tchr\tstart\tend\tstrand\treads\tsummit\tforward\treverse\tsummit_reads\n");
  for (const char* signal : {"none.bar", "none_F.bar", "none_R.bar"}) {
    const ToolRun text = RunTool("signal_bin2txt", {"-i", folder / signal, "-o", folder / "signal.txt"});
    EXPECT_EQ(text.status, 0) << signal << ": " << text.output;
  }
}

// A sample with a strong pile (20 + 20 reads about 1000-1100) and a weaker
// one (8 + 8 about 3000-3100) over one read every 50 bases, and a control of
// that background alone.
std::string Background(int first, int last) {
  std::string reads;
  for (int pos = first; pos <= last; pos += 50) reads += Reads("chr1", pos, pos % 100 == 0 ? '+' : '-');
  return reads;
}

std::string ChipSample() {
  return Background(1, 5000) + Reads("chr1", 1000, '+', 20) + Reads("chr1", 1100, '-', 20) +
         Reads("chr1", 3000, '+', 8) + Reads("chr1", 3100, '-', 8);
}

TEST(ReadsPeaks2s, ExplorationTableDrivesTheCallsAndPeaksComeMostSignificantFirst) {
  ScratchFolder folder;
  Genome(folder, "chr1\n", "5000\n");
  const std::string sample = ReadBar(folder, "s", ChipSample());
  const std::string control = ReadBar(folder, "c", Background(1, 5000));
  const ToolRun explore = RunTool("reads_window_stats_2s",
                                  {"-i", sample, "-n", control, "-g", folder / "chrlist.txt", "-l", folder / "chrlen.txt",
                                   "-w", "100", "-o", folder / "x.txt", "-z", "0"});
  ASSERT_EQ(explore.status, 0) << explore.output;
  const ToolRun run = RunTool("reads_peaks_2s", {"-i", sample, "-n", control, "-d", folder / "", "-o", "p", "-t", "1",
                                                  "-w", "100", "-s", "50", "-f", folder / "x.txt.fdr", "-c", "0.1",
                                                  "-m", "5", "-p", "0", "-g", "0", "-l", "0", "-e", "1"});
  ASSERT_EQ(run.status, 0) << run.output;
  const auto rows = Rows(ReadFile(folder / "p.cod"));
  ASSERT_EQ(rows.size(), 2u) << ReadFile(folder / "p.cod");
  EXPECT_EQ(rows[0][0], "peak1");
  EXPECT_LE(std::stoi(rows[0][2]), 1000);
  EXPECT_GE(std::stoi(rows[0][3]), 1100);
  EXPECT_LE(std::stoi(rows[1][2]), 3000);  // the weaker pile second
  EXPECT_GE(std::stoi(rows[1][3]), 3100);
  for (const auto& row : rows) {
    EXPECT_EQ(row.size(), 14u);
    EXPECT_EQ(row[13], "0") << "no swapped peak, so no false one";  // fdr
    EXPECT_GT(std::stod(row[11]), 1.0);                               // fold enrichment
  }
  for (const char* signal : {"p.pos.bar", "p_F.pos.bar", "p_R.pos.bar", "p.neg.bar", "p_F.neg.bar", "p_R.neg.bar",
                             "p.log2fc.bar"}) {
    EXPECT_EQ(RunTool("signal_bin2txt", {"-i", folder / signal, "-o", folder / "t.txt"}).status, 0) << signal;
  }
}

TEST(ReadsPeaks2s, WritesEveryOutputWhenNoThresholdKeepsTheFdr) {
  ScratchFolder folder;
  const std::string sample = ReadBar(folder, "s", ChipSample());
  const std::string control = ReadBar(folder, "c", Background(1, 5000));
  WriteFile(folder / "t.fdr", "# window: 100\n#threshold\tp_value\tcalled\tcalled_swapped\tfdr\tcalled_two_sided\t"
                              "expected_two_sided\tfdr_two_sided\n1\t0.1\t10\t5\t0.5\t10\t5\t0.5\n");
  const ToolRun run = RunTool("reads_peaks_2s", {"-i", sample, "-n", control, "-d", folder.path().string(), "-o",
                                                  "p", "-f", folder / "t.fdr", "-c", "0.1"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("no peaks called"), std::string::npos) << run.output;
  EXPECT_EQ(folder.Files(),
            (std::vector<std::string>{"c.aln", "c.bar", "c.bar_F.bar", "c.bar_R.bar", "p.cod", "p.log2fc.bar",
                                      "p.neg.bar", "p.pos.bar", "p_F.neg.bar", "p_F.pos.bar", "p_R.neg.bar",
                                      "p_R.pos.bar", "s.aln", "s.bar", "s.bar_F.bar", "s.bar_R.bar", "t.fdr"}));
  EXPECT_EQ(Rows(ReadFile(folder / "p.cod")).size(), 0u);
}

TEST(WindowTools, RefuseBadInputWithAMessageAndNoOutput) {
  struct Case {
    const char* label;
    const char* tool;
    std::vector<std::string> arguments;  // "@" stands for the scratch folder
    const char* message;
  };
  const Case cases[] = {
      {"read bar without strands", "reads_window_stats",
       {"-i", "@/s.bar_F.bar", "-g", "@/chrlist.txt", "-l", "@/chrlen.txt", "-o", "@/out.txt"},
       "s.bar_F.bar: holds no sequences tagged with a strand"},
      {"chromosome not in the list", "reads_window_stats",
       {"-i", "@/other.bar", "-g", "@/chrlist.txt", "-l", "@/chrlen.txt", "-o", "@/out.txt"},
       "other.bar: holds reads on chrX, which"},
      {"shifted reads missing", "reads_window_stats",
       {"-i", "@/s.bar", "-g", "@/chrlist.txt", "-l", "@/chrlen.txt", "-o", "@/out.txt", "-z", "1"},
       "s.bar_C.bar: the shifted reads are missing; run Shift Alignment"},
      {"empty fdr table", "reads_peaks_2s",
       {"-i", "@/s.bar", "-n", "@/s.bar", "-d", "@", "-o", "out", "-f", "@/empty.fdr"},
       "empty.fdr: holds no threshold"},
      {"fdr table of another kind", "reads_peaks_2s",
       {"-i", "@/s.bar", "-n", "@/s.bar", "-d", "@", "-o", "out", "-f", "@/chrlist.txt"},
       "chrlist.txt:1: a row of an FDR table has 8 columns"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    Genome(folder, "chr1\n", "5000\n");
    ReadBar(folder, "s", TwoPiles());
    ReadBar(folder, "other", Reads("chrX", 10, '+'));
    WriteFile(folder / "empty.fdr", "# window: 100\n# p0: 0.5\n");
    const auto before = folder.Files();
    std::vector<std::string> arguments;
    for (std::string argument : c.arguments) {
      if (argument[0] == '@') argument = folder.path().string() + argument.substr(1);
      arguments.push_back(argument);
    }
    const ToolRun run = RunTool(c.tool, arguments);
    EXPECT_EQ(run.status, 1) << c.label << ": " << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.label << ": " << run.output;
    EXPECT_EQ(folder.Files(), before) << c.label;
  }
}

}  // namespace
}  // namespace korvan::tools::test
