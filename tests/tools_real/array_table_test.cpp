// Quantile normalisation, and the tiling tools that work on text tables and
// region signals: array_qnorm, array_txt2signal, array_region_signal.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "arrays/array_groups.h"
#include "arrays/quantile_normalise.h"
#include "formats/bar.h"
#include "formats/files.h"
#include "tool_process.h"

namespace korvan::tools::test {
namespace {

constexpr double NA = std::numeric_limits<double>::quiet_NaN();

struct QuantileCase {
  const char* label;
  std::vector<std::vector<double>> columns, expected;
};

void PrintTo(const QuantileCase& c, std::ostream* out) { *out << c.label; }

class Quantiles : public ::testing::TestWithParam<QuantileCase> {};

TEST_P(Quantiles, GiveTheWorkedValues) {
  const QuantileCase& c = GetParam();
  auto columns = c.columns;
  // QuantileNormalise works on the columns in place, so each case normalises its own copy; a NaN
  // in the expected table must stay NaN, and it is tested with isnan because NaN never compares
  // equal.
  QuantileNormalise(columns);
  for (std::size_t col = 0; col < columns.size(); ++col) {
    for (std::size_t row = 0; row < columns[col].size(); ++row) {
      const double want = c.expected[col][row];
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(columns[col][row])) << col << "," << row;
      } else {
        EXPECT_NEAR(columns[col][row], want, 1e-12) << col << "," << row;
      }
    }
  }
}

// Rank means of the first case: sorted columns (2 3 4 5), (1 2 4 4),
// (3 4 6 8) give 2, 3, 14/3, 17/3.
const QuantileCase kQuantileCases[] = {
    // The tied 4s of the second array share rank 3.5: the mean of the
    // third and fourth rank means.
    {"ties_take_the_mean_rank",
     {{5, 2, 3, 4}, {4, 1, 4, 2}, {3, 4, 6, 8}},
     {{17.0 / 3, 2, 3, 14.0 / 3}, {31.0 / 6, 2, 31.0 / 6, 3}, {2, 3, 14.0 / 3, 17.0 / 3}}},
    // Three ties share the middle rank: its mean, not the mean of three.
    {"odd_ties_take_the_middle",
     {{7, 7, 7}, {1, 2, 3}},
     {{(2 + 7) / 2.0, (2 + 7) / 2.0, (2 + 7) / 2.0}, {4, 4.5, 5}}},
    // A missing value stays missing; the array's two values stand for
    // its quantiles 0 and 1 (1, 2, 3 read between them).
    {"missing_values_are_left_out",
     {{1, NA, 3}, {1, 2, 3}, {4, 5, 6}},
     {{2, NA, 4}, {2, 3, 4}, {2, 3, 4}}},
};

// The name generator turns each label into the test name, so labels must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Normalise, Quantiles, ::testing::ValuesIn(kQuantileCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Quantiles, RefuseColumnsOfUnequalLength) {
  std::vector<std::vector<double>> columns = {{1, 2}, {1}};
  EXPECT_THROW(QuantileNormalise(columns), std::invalid_argument);
}

// Groups are numbered from 1 in the order they first appear. A trailing replicate number, after an
// optional '_', '.' or "rep", joins names that share a stem, as ChIP1 and ChIP_2 both giving group
// 1.
TEST(ArrayGroups, ReplicatesShareAGroup) {
  EXPECT_EQ(GroupsByReplicateName({"ChIP1", "ChIP_2", "input.rep1", "input_rep2", "mock"}),
            (std::vector<int>{1, 1, 2, 2, 3}));
  // Names without a replicate number, or a number alone, stay apart.
  EXPECT_EQ(GroupsByReplicateName({"A", "B", "1", "2"}), (std::vector<int>{1, 2, 3, 4}));
  // Spaces and slashes become underscores, so an array name can be used in a file name.
  EXPECT_EQ(FileSafeName("ChIP 1/a"), "ChIP_1_a");
}

// -c 2 passes the chromosome and position columns through, -l and -u bound the values, and -t 1
// takes log2 after bounding. Worked through: A's 0.5, 2, 8 become 1, 2, 8 and then 0, 1, 3.
TEST(ArrayQuantileTool, KeepsLeadingColumnsAndTruncatesBeforeTheLog) {
  ScratchFolder folder;
  // 0.5 is raised to the lower bound 1 (log2 0); the header and the two
  // kept columns pass unchanged; NA stays NA.
  WriteFile(folder / "in.txt", "#chr\tpos\tA\tB\nchr1\t10\t0.5\t4\nchr1\t20\t2\tNA\nchr2\t5\t8\t16\n");
  const ToolRun run = RunTool("array_qnorm", {"-i", folder / "in.txt", "-o", folder / "out.txt", "-c", "2", "-l",
                                              "1.000000", "-u", "1000000.000000", "-t", "1"});
  // ASSERT stops the test here, so a failed run is not followed by a read of a file that was never
  // written.
  ASSERT_EQ(run.status, 0) << run.output;
  // A: 0 1 3; B: 2 NA 4 read as quantiles 2 3 4; targets 1 2 3.5.
  EXPECT_EQ(ReadFile(folder / "out.txt"), "#chr\tpos\tA\tB\nchr1\t10\t1\t1\nchr1\t20\t2\tNA\nchr2\t5\t3.5\t3.5\n");
}

// message only has to appear somewhere in the tool's output, so a case can name just the file and
// line prefix.
struct BadTable {
  const char* label;
  const char* content;
  std::vector<std::string> options;
  const char* message;
};

void PrintTo(const BadTable& c, std::ostream* out) { *out << c.label; }

class ArrayQuantileBadInput : public ::testing::TestWithParam<BadTable> {};

TEST_P(ArrayQuantileBadInput, NamesTheLineAndWritesNothing) {
  const BadTable& c = GetParam();
  ScratchFolder folder;
  WriteFile(folder / "in.txt", c.content);
  // Bounds of plus and minus one million leave every test value unchanged. Each case appends its
  // own -t, so only the log case can fail on a zero.
  std::vector<std::string> arguments = {"-i", folder / "in.txt", "-o", folder / "out.txt", "-c", "2",
                                        "-l", "-1000000",        "-u", "1000000"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  const ToolRun run = RunTool("array_qnorm", arguments);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  // A refused table must leave no output file behind, not even a partly written one.
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"in.txt"});
}

const BadTable kBadTables[] = {
    {"short_row", "chr1\t1\t2\t3\nchr1\t2\t4\n", {"-t", "0"}, "in.txt:2:"},
    {"not_a_number", "chr1\t1\t2\t3\nchr1\t2\t4\tx\n", {"-t", "0"}, "in.txt:2: field 4"},
    {"log_of_zero", "chr1\t1\t2\t3\nchr1\t2\t0\t5\n", {"-t", "1"}, "in.txt:2: log2 of a value <= 0"},
};

INSTANTIATE_TEST_SUITE_P(Refused, ArrayQuantileBadInput, ::testing::ValuesIn(kBadTables),
                         [](const auto& info) { return std::string(info.param.label); });

// The ChIP1 and ChIP2 replicates share group 1 and input1 alone is group 2, which gives
// group_num=2. In each .bar file the chromosomes keep the order in which they first appear (chr2,
// then chr1), while positions are sorted within each chromosome.
TEST(ArrayTextToSignal, WritesOneSortedBarPerArrayAndTheDataset) {
  ScratchFolder folder;
  WriteFile(folder / "t.txt",
            "#chr\tpos\tChIP1\tChIP2\tinput1\n"
            "chr2\t50\t1\t2\t3\n"
            "chr1\t300\t4\t5\t6\n"
            "chr1\t100\t7\tNA\t9\n");
  // The workspace name p1.kvs also sets the prefix of each bar file, as p1_ChIP2.bar, and both are
  // written into the -d folder.
  const ToolRun run = RunTool("array_txt2signal", {"-i", folder / "t.txt", "-d", folder.path().string(), "-o", "p1.kvs"});
  ASSERT_EQ(run.status, 0) << run.output;
  const auto bar = formats::ReadBar(folder / "p1_ChIP2.bar");
  ASSERT_EQ(bar.sequences.size(), 2u);
  EXPECT_EQ(bar.sequences[0].name, "chr2");
  EXPECT_EQ(bar.sequences[1].positions, (std::vector<std::int32_t>{100, 300}));
  // The NA in the table is kept in the bar file as NaN, not dropped, so chr1 still has both
  // positions.
  EXPECT_TRUE(std::isnan(bar.sequences[1].values[0]));
  EXPECT_EQ(bar.sequences[1].values[1], 5.0f);
  const std::string workspace = ReadFile(folder / "p1.kvs");
  EXPECT_NE(workspace.find("type=bartilingexp\nitem_name=p1\nbar_folder=" + folder.path().string() + "/\n"
                           "lib_num=1\nsample_num=3\ngroup_num=2\n"),
            std::string::npos)
      << workspace;
  EXPECT_NE(workspace.find("sample_alias_3=input1\nsample_group_3=2\nbar_file_3_1=p1_input1.bar\n"), std::string::npos);
}

// r1 spans 20 to 40 with both ends included, so in a it sees 9, NaN and 3 and keeps 9, and in b it
// sees the single -2. In a, r2 covers only position 30, which is NaN. r3's chr9 is in neither
// file.
TEST(ArrayRegionSignal, HighestValueInEachRegionPerSignal) {
  ScratchFolder folder;
  formats::BarFile first, second;
  first.sequences.push_back({"chr1", "", "", {}, {10, 20, 30, 40}, {1, 9, NAN, 3}});
  second.sequences.push_back({"chr1", "", "", {}, {20}, {-2}});
  // Both files are closed before the tool runs, so it reads complete bar files.
  for (auto [bar, name] : {std::pair{&first, "a.bar"}, std::pair{&second, "b.bar"}}) {
    formats::FileWriter out(folder / name);
    formats::WriteBar(out, *bar);
    out.Close();
  }
  WriteFile(folder / "r.cod", "#id\tchr\tstart\tend\tstrand\nr1\tchr1\t20\t40\t+\nr2\tchr1\t25\t35\t.\nr3\tchr9\t1\t9\t-\n");
  // The list as the workbench writes it: LF CR line ends.
  WriteFile(folder / "list.arg", ">a\n\r[Filters]=0\n\r[Data Path]=" + folder / "a.bar" + "\n\r>b\n\r[Filters]=0\n\r[Data Path]=" +
                                     folder / "b.bar" + "\n\r");
  const ToolRun run = RunTool("array_region_signal", {"-i", folder / "r.cod", "-o", folder / "m.txt", "-d", folder / "list.arg"});
  ASSERT_EQ(run.status, 0) << run.output;
  // Both ends count; a missing value is passed over; no point gives NA.
  EXPECT_EQ(ReadFile(folder / "m.txt"),
            "#id\tchr\tstart\tend\tstrand\ta\tb\nr1\tchr1\t20\t40\t+\t9\t-2\nr2\tchr1\t25\t35\t.\tNA\tNA\n"
            "r3\tchr9\t1\t9\t-\tNA\tNA\n");

  // This list uses plain LF line ends. The tool must fail with status 1 and name the bar file it
  // could not open.
  WriteFile(folder / "bad.arg", ">a\n[Filters]=0\n[Data Path]=" + folder / "missing.bar" + "\n");
  const ToolRun missing = RunTool("array_region_signal", {"-i", folder / "r.cod", "-o", folder / "n.txt", "-d", folder / "bad.arg"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("missing.bar"), std::string::npos) << missing.output;
}

}  // namespace
}  // namespace korvan::tools::test
