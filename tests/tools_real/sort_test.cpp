// The two sorts: the order of C-locale `sort -s -k1,1 -k2,2n` on the keys
// tiling and read files carry, the same bytes whether the lines fit the
// memory budget or are merged from runs on disk, the read options, and a
// cancelled sort leaving nothing behind.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tool_process.h"

namespace korvan::tools::test {
namespace {

// Chromosomes that sort apart from their numbers, and second fields as
// sort -n reads them: blanks, signs, fractions, zeros, non-numbers, and
// more digits than any machine number.
std::string MixedLines(int count) {
  const char* chromosomes[] = {"chr1", "chr10", "chr2", "chrX", "chr1_random"};
  const char* keys[] = {"1",  "10",  "-1", "-0",   "0",   "+5",   " 7",  "5.5",   "-5.25", "abc",
                        "",   ".5",  "-.5", "007", "1e3", "-",    "12x", "5.50",  "5.",    "-5.5",
                        "99999999999999999999", "-99999999999999999999", "100000000000000000000.5"};
  std::string text;
  unsigned state = 12345;
  for (int i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    const auto chromosome = chromosomes[(state >> 8) % std::size(chromosomes)];
    const auto key = keys[(state >> 16) % std::size(keys)];
    text += std::string(chromosome) + "\t" + key + "\tline" + std::to_string(i) + "\n";
  }
  return text;
}

TEST(TilingSort, HeaderOnTopThenTheLinesInSortOrder) {
  ScratchFolder folder;
  const ToolRun run = RunTool("tsvsort", {Fixture("tiling_unsorted.txt"), folder / "out.txt"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(folder / "out.txt"), ReadFile(Fixture("tiling_sorted.txt")));
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"out.txt"});
}

TEST(TilingSort, RunsMergedFromDiskGiveTheBytesOfAnInMemorySortAndOfGnuSort) {
  ScratchFolder folder;
  const std::string input = folder / "in.txt";
  WriteFile(input, MixedLines(6000));
  ASSERT_EQ(RunTool("tsvsort", {input, folder / "memory.txt"}).status, 0);
  // About a hundred runs of a few dozen lines each.
  const ToolRun merged = RunTool("tsvsort", {"-m", "2048", input, folder / "merged.txt"});
  ASSERT_EQ(merged.status, 0) << merged.output;
  EXPECT_EQ(ReadFile(folder / "merged.txt"), ReadFile(folder / "memory.txt"));
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"in.txt", "memory.txt", "merged.txt"}));

  const std::string gnu = folder / "gnu.txt";
  const std::string command = "LC_ALL=C sort -s -t \"$(printf '\\t')\" -k1,1 -k2,2n " + input + " > " + gnu;
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "no sort program to compare with";
  EXPECT_EQ(ReadFile(folder / "memory.txt"), ReadFile(gnu));
}

struct AlignmentSort {
  const char* label;
  std::vector<std::string> options;
  const char* expected;
};

void PrintTo(const AlignmentSort& c, std::ostream* out) { *out << c.label; }

class AlignmentSortOutput : public ::testing::TestWithParam<AlignmentSort> {};

const char kReads[] =
    "chr2\t50\t+\t1\n"
    "chr1\t30\t-\t2\n"
    "chr1\t7\t+\t3\n"
    "\n"
    "chr1\t30\t+\t4\n"
    "chr10\t5\t-\t5\n";

TEST_P(AlignmentSortOutput, WritesTheSortedReadsBesideTheInput) {
  const AlignmentSort& c = GetParam();
  ScratchFolder folder;
  const std::string input = folder / "s1.aln";
  WriteFile(input, kReads);
  std::vector<std::string> arguments = c.options;
  arguments.push_back(input);
  const ToolRun run = RunTool("tsvsort_text", arguments);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(input + ".sort"), c.expected);
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"s1.aln", "s1.aln.sort"}));
}

const AlignmentSort kAlignmentSorts[] = {
    // Equal positions keep their order; the count column goes without -I.
    {"plain", {}, "chr1\t7\t+\nchr1\t30\t-\nchr1\t30\t+\nchr10\t5\t-\nchr2\t50\t+\n"},
    {"values", {"-I"}, "chr1\t7\t+\t3\nchr1\t30\t-\t2\nchr1\t30\t+\t4\nchr10\t5\t-\t5\nchr2\t50\t+\t1\n"},
    // Reverse reads move by -o, all by -s; a read moved below 1 is dropped,
    // and the new positions decide the order.
    {"offsets", {"-I", "-o", "36", "-s", "-10"},
     "chr1\t20\t+\t4\nchr1\t56\t-\t2\nchr10\t31\t-\t5\nchr2\t40\t+\t1\n"},
    {"negative_reverse_offset", {"-o", "-29"}, "chr1\t1\t-\nchr1\t7\t+\nchr1\t30\t+\nchr2\t50\t+\n"},
};

INSTANTIATE_TEST_SUITE_P(Options, AlignmentSortOutput, ::testing::ValuesIn(kAlignmentSorts),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(AlignmentSortInput, APositionThatIsNoNumberFailsWithItsLineAndWritesNothing) {
  ScratchFolder folder;
  const std::string input = folder / "s1.aln";
  WriteFile(input, "chr1\t5\t+\nchr1\tfive\t+\n");
  const ToolRun run = RunTool("tsvsort_text", {"-s", "3", input});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find(input + ":2: the position must be a whole number"), std::string::npos) << run.output;
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"s1.aln"});
}

// The run files of a sort that spills are already unlinked: the tool's
// open descriptors show them as deleted.
int DeletedRunFiles(pid_t process) {
  int count = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
    const auto target = std::filesystem::read_symlink(entry.path(), error).string();
    count += target.find(".sort-run.") != std::string::npos && target.find("(deleted)") != std::string::npos;
  }
  return count;
}

TEST(CancelledSort, LeavesNeitherOutputNorRunFiles) {
  ScratchFolder folder;
  const std::string input = folder / "in.aln";
  ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::execl(KORVAN_TOOLS, KORVAN_TOOLS, "tsvsort_text", "-m", "4096", input.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const int pipe = ::open(input.c_str(), O_WRONLY);
  ASSERT_GE(pipe, 0);
  // More than the tool's first read, many budgets' worth, so runs are
  // spilled; then the tool waits for the rest.
  std::string text;
  for (int i = 0; text.size() < (std::size_t{3} << 19); ++i) text += "chr" + std::to_string(i % 7) + "\t" + std::to_string(9000 - i) + "\t+\n";
  ASSERT_EQ(::write(pipe, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (DeletedRunFiles(child) < 1 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_GE(DeletedRunFiles(child), 1);
  EXPECT_EQ(folder.Files().size(), 2u) << "the input and the temporary output";

  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipe);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"in.aln"});
}

}  // namespace
}  // namespace korvan::tools::test
