// The multi-call program: the list of tools, help, a run through a link
// named after the tool, and command lines refused with a usage line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "registry.h"
#include "tool_process.h"

namespace korvan::tools::test {
namespace {

// Each line of the --list output is taken as a tool name followed by its summary. That name must
// resolve through FindTool, and the line must contain the tool's summary. Running the tool with
// --help must then exit 0 and print a usage line for that name.
TEST(MultiCall, ListsEveryToolWithItsSummaryAndEachHasHelp) {
  const ToolRun list = RunProgram({"--list"});
  ASSERT_EQ(list.status, 0);
  std::istringstream lines(list.output);
  std::string line;
  std::vector<std::string> listed;
  while (std::getline(lines, line)) {
    // When a line has no space, find returns npos and substr keeps the whole line as the name.
    const auto name = line.substr(0, line.find(' '));
    listed.push_back(name);
    const Tool* tool = FindTool(name);
    ASSERT_NE(tool, nullptr) << line;
    EXPECT_NE(line.find(tool->summary), std::string::npos) << line;
    const ToolRun help = RunTool(name, {"--help"});
    EXPECT_EQ(help.status, 0);
    // The leading newline means the usage line cannot be the first line of the help text. The
    // trailing space stops a longer tool name from matching a shorter one.
    EXPECT_NE(help.output.find("\nusage: " + name + " "), std::string::npos) << help.output;
  }
  // The loop above only checks the names that are listed, so this catches these tools being left
  // out of the list.
  for (const char* name : {"signal_bin2txt", "regconv_frombed", "regconv_tobed", "fa_hardmask",
                           "readconv_sam", "readconv_eland", "readconv_illumina"}) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
  }
}

TEST(MultiCall, RunsTheToolALinkIsNamedAfter) {
  ScratchFolder folder;
  const std::string link = folder / "regconv_tobed";
  // The link points at the program itself. RunProgram is given the link as the program to run and
  // no tool name among the arguments, so the tool must be chosen from the name the link was
  // invoked by.
  std::filesystem::create_symlink(KORVAN_TOOLS, link);
  const ToolRun run = RunProgram({"-i", Fixture("peaks.cod"), "-o", folder / "out.bed"}, link);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(folder / "out.bed"), ReadFile(Fixture("peaks.bed")));
}

struct Refused {
  const char* label;
  std::vector<std::string> line;  // korvan-tools ARGUMENTS
  const char* message;
};

// Gives each parameterised case its label in failure messages instead of a dump of the struct.
void PrintTo(const Refused& c, std::ostream* out) { *out << c.label; }

class UsageRefused : public ::testing::TestWithParam<Refused> {};

// The message and the usage line are searched for separately. In no_tool the message is the usage
// line itself.
TEST_P(UsageRefused, ExitsWithStatusTwoAndAUsageLine) {
  const ToolRun run = RunProgram(GetParam().line);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("usage: "), std::string::npos) << run.output;
}

const Refused kRefused[] = {
    {"no_tool", {}, "usage: korvan-tools"},
    {"unknown_tool", {"regconv_nothing"}, "no tool is called \"regconv_nothing\""},
    {"unknown_option", {"regconv_tobed", "-i", "a", "-o", "b", "-x"}, "unknown option -x"},
    {"missing_output", {"regconv_tobed", "-i", "a"}, "missing option -o"},
    {"option_without_value", {"regconv_tobed", "-o", "b", "-i"}, "option -i needs a value"},
    {"option_twice", {"regconv_tobed", "-i", "a", "-i", "b", "-o", "c"}, "option -i given twice"},
    {"extra_argument", {"regconv_tobed", "-i", "a", "-o", "b", "c"}, "unexpected argument c"},
    // An empty path leaves no argument: -i takes "-o" as its value.
    {"empty_input_path", {"readconv_sam", "-i", "-o", "out.aln"}, "unexpected argument out.aln"},
    {"shift_not_a_number", {"readconv_illumina", "-i", "a", "-o", "b", "-s", "12bp"},
     "option -s needs a whole number, not \"12bp\""},
    {"mismatches_out_of_range", {"readconv_eland", "-m", "3", "-i", "a", "-o", "b", "-s", "0"},
     "option -m takes 0, 1 or 2"},
};

// The label becomes the test name, so labels must stay unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(CommandLines, UsageRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace korvan::tools::test
