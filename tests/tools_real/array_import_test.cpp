// array_import on a hand-sized dataset: one library (a PM/MM sequence chr1
// given twice, so two probes share a position, and a PM-only chr2) and two
// arrays of 4 x 2 cells. Each line of the argument file changes the values
// written as worked out by hand; damaged input ends the run with a message
// naming the file and nothing put in place.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "formats/bar.h"
#include "formats/bpmap_writer.h"
#include "formats/cel_writer.h"
#include "tool_process.h"

namespace korvan::tools::test {
namespace {

using namespace formats;

// Probes (position stored 0-based at the first base; the BAR holds the
// 1-based middle base, + 13 for 25 bases):
//   chr1 at 63: PM (1,0), MM (1,1)
//   chr1 at 113: PM (0,0), MM (0,1), and again from the second chr1
//   sequence: PM (3,0), MM (3,1)
//   chr2 at 23: PM (2,0), PM only
BpmapFile Library() {
  const std::string bases(25, 'A');
  BpmapSequence first{"chr1", "Demo", "v1", {}, false,
                      {{0, 0, 0, 1, bases, 1.0f, 100, 1}, {1, 0, 1, 1, bases, 1.0f, 50, 1}}};
  BpmapSequence pmOnly{"chr2", "Demo", "v1", {}, true, {{2, 0, 0, 0, bases, 1.0f, 10, 1}}};
  BpmapSequence again{"chr1", "Demo", "v1", {}, false, {{3, 0, 3, 1, bases, 1.0f, 100, 1}}};
  return {3, {first, pmOnly, again}};
}

// Row 0 holds the PM cells, row 1 the MM cells. Array a's cell (1,0) is
// masked and (3,0) an outlier. Over the seven cells the probes use, the
// values of each array are distinct, so quantile normalisation is worked
// out without ties: sorted a 1 2 3 4 8 16 64, sorted b 1 2 4 8 16 32 64,
// rank means 1 2 3.5 6 12 24 64.
CelFile Array(std::vector<float> values, bool withMaskAndOutlier) {
  CelFile cel;
  cel.cols = 4;
  cel.rows = 2;
  cel.intensities = std::move(values);
  cel.stdevs.assign(8, 1.0f);
  cel.pixels.assign(8, 16);
  if (withMaskAndOutlier) {
    cel.masks = {{1, 0}};
    cel.outliers = {{3, 0}};
  }
  return cel;
}

const CelFile kA = Array({4, 16, 64, 8, 2, 3, 5, 1}, true);
const CelFile kB = Array({8, 32, 4, 16, 1, 2, 7, 64}, false);

const std::vector<std::pair<std::string, std::string>> kDefaults = {
    {"[Remove masked cells in the CEL files] (1:yes; 0:no) = ", "0"},
    {"[Remove outlier cells in the CEL files] (1:yes; 0:no) = ", "0"},
    {"[Apply normalization before computing intensity] (1:yes; 0:no) = ", "0"},
    {"[Truncation lower bound before normalization] = ", "1.000000"},
    {"[Take log2 transformation before normalization] (1:yes; 0:no) = ", "0"},
    {"[How to compute intensity] (0: PM only, 1: PM-MM) = ", "0"},
    {"[Truncation lower bound after intensity computation] = ", "-1000000.000000"},
    {"[Take log2 transformation after intensity computation] (1:yes; 0:no) = ", "0"},
    {"[Output mode] (0: multiple BAR, 1: single BAR, 2: single TXT) = ", "0"},
};

// The argument file as the workbench writes it, with the option lines of
// CHANGES (label start -> value) changed.
std::string Arguments(const ScratchFolder& folder, const std::map<std::string, std::string>& changes) {
  const std::string dir = folder.path().string() + "/";
  std::string text = "[Project title] =study\n[CEL directory] =" + dir + "cel/\n[BPMAP directory] =" + dir +
                     "bpmap\n[Working directory] =" + dir + "out/\n[No. of Libraries] = 1\n[Libraries]\n"
                     "lib.bpmap\n[No. of Samples] = 2\n[Arrays]\n>IP\na.cel\n>Input\nb.cel\n";
  for (const auto& [label, value] : kDefaults) {
    std::string chosen = value;
    for (const auto& [start, changed] : changes) {
      if (label.rfind(start, 0) == 0) chosen = changed;
    }
    text += label + chosen + "\n";
  }
  return text;
}

void Dataset(const ScratchFolder& folder) {
  std::filesystem::create_directories(folder.path() / "cel");
  std::filesystem::create_directories(folder.path() / "bpmap");
  std::filesystem::create_directories(folder.path() / "out");
  WriteBpmap(folder / "bpmap/lib.bpmap", Library());
  WriteCel(folder / "cel/a.cel", kA, CelFormat::Binary4);
  WriteCel(folder / "cel/b.cel", kB, CelFormat::Text3);
}

ToolRun Import(const ScratchFolder& folder, const std::map<std::string, std::string>& changes) {
  WriteFile(folder / "args.txt", Arguments(folder, changes));
  return RunTool("array_import", {folder / "args.txt"});
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// chromosome -> (position, value) of a BAR.
using Signal = std::map<std::string, std::vector<std::pair<int, float>>>;

Signal SignalOf(const std::string& path) {
  Signal signal;
  for (const auto& sequence : ReadBar(path).sequences) {
    for (std::size_t i = 0; i < sequence.positions.size(); ++i) {
      signal[sequence.name].emplace_back(sequence.positions[i], sequence.values[i]);
    }
  }
  return signal;
}

struct LineCase {
  const char* label;
  std::map<std::string, std::string> changes;
  Signal a;  // a.cel.bar
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.label; }

class ArgumentLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ArgumentLine, ChangesTheSignalAsWorkedByHand) {
  ScratchFolder folder;
  Dataset(folder);
  const ToolRun run = Import(folder, GetParam().changes);
  ASSERT_EQ(run.status, 0) << run.output;
  const Signal a = SignalOf(folder / "out/a.cel.bar");
  ASSERT_EQ(a.size(), GetParam().a.size());
  for (const auto& [chromosome, points] : GetParam().a) {
    ASSERT_EQ(a.at(chromosome).size(), points.size()) << chromosome;
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(a.at(chromosome)[i].first, points[i].first) << chromosome;
      EXPECT_FLOAT_EQ(a.at(chromosome)[i].second, points[i].second) << chromosome << " " << points[i].first;
    }
  }
  // Both arrays of a library always hold the same probes.
  const Signal b = SignalOf(folder / "out/b.cel.bar");
  for (const auto& [chromosome, points] : a) EXPECT_EQ(b.at(chromosome).size(), points.size());
}

const float kLog13 = std::log2(13.0f);

const LineCase kLineCases[] = {
    // PM; the two probes at 113 averaged; masks and outliers kept.
    {"defaults_without_log_or_normalisation", {}, {{"chr1", {{63, 16}, {113, 6}}}, {"chr2", {{23, 64}}}}},
    {"remove_masked_drops_the_probe_in_every_array", {{"[Remove masked", "1"}},
     {{"chr1", {{113, 6}}}, {"chr2", {{23, 64}}}}},
    {"remove_outliers_drops_one_of_the_duplicates", {{"[Remove outlier", "1"}},
     {{"chr1", {{63, 16}, {113, 4}}}, {"chr2", {{23, 64}}}}},
    {"normalisation_gives_rank_means", {{"[Apply normalization", "1"}},
     {{"chr1", {{63, 24}, {113, 9}}}, {"chr2", {{23, 64}}}}},
    {"lower_bound_before", {{"[Truncation lower bound before", "10"}},
     {{"chr1", {{63, 16}, {113, 10}}}, {"chr2", {{23, 64}}}}},
    {"log2_before", {{"[Take log2 transformation before", "1"}},
     {{"chr1", {{63, 4}, {113, 2.5f}}}, {"chr2", {{23, 6}}}}},
    // PM-only chr2 keeps PM.
    {"pm_minus_mm", {{"[How to compute", "1"}}, {{"chr1", {{63, 13}, {113, 4.5f}}}, {"chr2", {{23, 64}}}}},
    {"lower_bound_after", {{"[How to compute", "1"}, {"[Truncation lower bound after", "10"}},
     {{"chr1", {{63, 13}, {113, 10}}}, {"chr2", {{23, 64}}}}},
    // b's second probe at 113 is 16 - 64 < 0: no log, so it leaves both arrays.
    {"log2_after_drops_values_not_above_zero", {{"[How to compute", "1"}, {"[Take log2 transformation after", "1"}},
     {{"chr1", {{63, kLog13}, {113, 1}}}, {"chr2", {{23, 6}}}}},
};

INSTANTIATE_TEST_SUITE_P(Lines, ArgumentLine, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ArrayImport, SingleOutputsHoldAColumnPerSample) {
  ScratchFolder folder;
  Dataset(folder);
  ToolRun run = Import(folder, {{"[Output mode]", "2"}});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(folder / "out/study.txt"),
            "#chr\tpos\tIP\tInput\nchr1\t63\t16\t32\nchr1\t113\t6\t12\nchr2\t23\t64\t4\n");
  EXPECT_TRUE(std::filesystem::exists(folder / "out/a.cel.bar"));

  run = Import(folder, {{"[Output mode]", "1"}});
  ASSERT_EQ(run.status, 0) << run.output;
  // Position then one float per sample: 12 bytes a point, 3 points.
  const std::string bar = ReadFile(folder / "out/study.bar");
  EXPECT_EQ(bar.substr(0, 8), std::string("barr\r\n\032\n", 8));
  EXPECT_EQ(static_cast<unsigned char>(bar[19]), 3u);  // columns
  EXPECT_EQ(FilesIn(folder.path() / "out"),
            (std::vector<std::string>{"a.cel.bar", "b.cel.bar", "study.bar", "study.txt"}));
}

struct BadImport {
  const char* label;
  const char* damagedFile;  // under the scratch folder; empty: the argument file
  std::string content;
  const char* message;  // after the file's path
};

void PrintTo(const BadImport& c, std::ostream* out) { *out << c.label; }

std::string BpmapWithProbeCount(std::uint32_t count) {
  std::string bytes = BpmapBytes(Library());
  // Magic, version, sequence count; the name "chr1", mapping type, offset, then the count.
  const std::size_t at = 8 + 4 + 4 + 4 + 4 + 4 + 4;
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(count >> (24 - 8 * i));
  return bytes;
}

std::string Truncated(const std::string& bytes) { return bytes.substr(0, bytes.size() - 30); }

CelFile SmallerArray() {
  CelFile cel = Array({1, 2, 3, 4, 5, 6, 7, 8}, false);
  cel.cols = 2;
  cel.rows = 4;
  return cel;
}

const BadImport kBadImports[] = {
    {"truncated_cel", "cel/a.cel", Truncated(CelBytes(kA, CelFormat::Binary4)), ": the array's 8 cells cannot fit"},
    {"cel_of_another_library", "cel/b.cel", CelBytes(SmallerArray(), CelFormat::Generic),
     ": the array has 2 x 4 cells, but the library lib.bpmap places probes up to cell (3, 1)"},
    {"bpmap_probe_count_beyond_file", "bpmap/lib.bpmap", BpmapWithProbeCount(100000),
     ": the probes of sequence \"chr1\": 100000 announced"},
};

class BadImportRefused : public ::testing::TestWithParam<BadImport> {};

TEST_P(BadImportRefused, NamesTheFileAndPutsNothingInPlace) {
  ScratchFolder folder;
  Dataset(folder);
  WriteFile(folder / GetParam().damagedFile, GetParam().content);
  WriteFile(folder / "out/a.cel.bar", "older output\n");
  const ToolRun run = Import(folder, {{"[Output mode]", "2"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find(folder / GetParam().damagedFile + GetParam().message), std::string::npos) << run.output;
  EXPECT_EQ(ReadFile(folder / "out/a.cel.bar"), "older output\n");
  EXPECT_EQ(FilesIn(folder.path() / "out"), (std::vector<std::string>{"a.cel.bar"}));
}

INSTANTIATE_TEST_SUITE_P(Files, BadImportRefused, ::testing::ValuesIn(kBadImports),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ArrayImportArguments, AMissingLineOrBadValueIsRefusedWithItsLine) {
  ScratchFolder folder;
  Dataset(folder);
  const std::string good = Arguments(folder, {});
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {std::string(good).erase(good.find("[How to compute"), good.find("[Truncation lower bound after") - good.find("[How to compute")),
       ":19: expected the line [How to compute intensity] (0: PM only, 1: PM-MM), found: [Truncation lower bound after"},
      {std::string(good).replace(good.find("= 0\n[Output mode]") + 2, 1, "x"),
       ":21: [Take log2 transformation after intensity computation] (1:yes; 0:no) is not a whole number: x"},
      {std::string(good).replace(good.find("[No. of Samples] = 2"), 20, "[No. of Samples] = 3"),
       ":14: expected a sample line \">NAME\""},
      {std::string(good).replace(good.find("= 1.000000"), 10, "= one"),
       ":17: [Truncation lower bound before normalization] is not a number: one"},
  };
  for (const auto& c : cases) {
    WriteFile(folder / "args.txt", c.text);
    const ToolRun run = RunTool("array_import", {folder / "args.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(folder / "args.txt" + c.message), std::string::npos) << run.output;
    EXPECT_TRUE(FilesIn(folder.path() / "out").empty());
  }
}

}  // namespace
}  // namespace korvan::tools::test
