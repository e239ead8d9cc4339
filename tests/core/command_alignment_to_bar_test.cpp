/*
 * Tests the alignment-to-bar command. For each file in a semicolon-separated list, it optionally
 * sorts the file with tsvsort_text and then converts it with reads_to_signal, adding the resulting
 * signal and its _F and _R companions to the project. The fake tools record their calls, so tests
 * check the argument lists, the folder the tools run in, each input folder's commands.log and what
 * is reported on failure. Form fields set before a run drive the sort and conversion options.
 * After OK, the advanced settings and the first input file are written to the project's bound
 * settings file.
 */
#include <cstdio>

#include "command_fixture.h"
#include "commands/command_ids.h"
#include "paths/paths.h"
#include "runner/run_command.h"

namespace korvan {
namespace {

using testing::CommandTest;
using testing::ReadFile;
using Arguments = std::vector<std::string>;

// The conversion writes its signal and the two strands' signals beside it.
const std::string kWritesSignals = "outputs=-o\ncompanions=_F.bar,_R.bar\n";

// Shares the command fixture; each test runs the command on inputs in folders apart from the
// working folder.
class AlignmentToBar : public CommandTest {
 protected:
  std::string reads;  // a folder apart from the current one, with a blank

  // Installs both fake tools, with reads_to_signal set to write its -o output and both companions.
  // Binding the settings lets tests read what the command stores.
  void SetUp() override {
    CommandTest::SetUp();
    InstallTool("tsvsort_text");
    InstallTool("reads_to_signal", kWritesSignals);
    reads = scratch.Folder("reads dir");
    project.settings().Bind(scratch.path() + "p.kvs.dd");
  }

  // Fills InputFile with the list, then applies any further form changes. Tests expect
  // std::nullopt even from runs in which a single file fails.
  std::optional<std::string> RunOn(const std::string& list, const std::function<void(Form&)>& more = {}) {
    return Run(cmd::AlignmentToBar, [&](Form& form) {
      form["InputFile"].text = list;
      if (more) more(form);
    });
  }

  // Names in the order the signals were added to the project.
  std::vector<std::string> BarNames() {
    std::vector<std::string> names;
    for (const CItem* item : project.AllBarSignals()) names.push_back(item->name);
    return names;
  }
};

TEST_F(AlignmentToBar, SortAndConversionLinesFollowTheAdvancedSettings) {
  const std::string input = reads + "s 1.aln";
  struct Case {
    std::function<void(Form&)> fill;
    std::optional<Arguments> sort;  // none: the sort does not run
    Arguments conversion;
  };
  // With sorting on, the conversion reads the .sort file and writes .sort.bar beside it.
  const Arguments sorted = {"-i", input + ".sort", "-o", input + ".sort.bar"};
  // Traced: the default sort gets only the input; RevOffset 36 adds "-o 36"; Values 1 and
  // AllOffset -5 add "-I" and "-s -5". With Sort 0 only the conversion runs, straight on the
  // input, and it writes input plus ".bar" without those options.
  const std::vector<Case> cases = {
      {{}, Arguments{input}, sorted},
      {[](Form& f) { f["RevOffset"].number = 36; }, Arguments{"-o", "36", input}, sorted},
      {[](Form& f) {
         f["Values"].number = 1;
         f["RevOffset"].number = 36;
         f["AllOffset"].number = -5;
       },
       Arguments{"-I", "-o", "36", "-s", "-5", input}, sorted},
      {[](Form& f) {
         f["Sort"].number = 0;
         f["Values"].number = 1;
         f["RevOffset"].number = 36;
         f["AllOffset"].number = 12;
       },
       std::nullopt, Arguments{"-i", input, "-o", input + ".bar"}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // Deleting the log makes ToolCalls show only this case's calls.
    std::remove((tools + "fake_tool.log").c_str());
    ASSERT_EQ(RunOn(input, cases[i].fill), std::nullopt);
    const auto calls = ToolCalls();
    ASSERT_EQ(calls.size(), cases[i].sort ? 2u : 1u);
    if (cases[i].sort) {
      EXPECT_EQ(calls[0].argv0, tools + "tsvsort_text");
      EXPECT_EQ(calls[0].arguments, *cases[i].sort);
    }
    EXPECT_EQ(calls.back().argv0, tools + "reads_to_signal");
    EXPECT_EQ(calls.back().arguments, cases[i].conversion);
  }
}

TEST_F(AlignmentToBar, LogsInEachFilesFolderAndAddsItsThreeSignalsInOrder) {
  const std::string first = reads + "s1.aln";
  const std::string second = scratch.Folder("more reads") + "s2.aln";
  ASSERT_EQ(RunOn(first + ";" + second), std::nullopt);

  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 4u);
  // Tools run in the working folder, while each file's log goes to that file's own folder.
  for (const auto& call : calls) EXPECT_EQ(call.folder + "/", work) << "tools run in the current folder";
  const std::string firstLog = ReadFile(reads + "commands.log");
  EXPECT_NE(firstLog.find("tsvsort_text\" \"" + first + "\""), std::string::npos)
      << "the template quotes the sort's input itself:\n" << firstLog;
  EXPECT_NE(firstLog.find("reads_to_signal\" -i \"" + first + ".sort\" -o \"" + first +
                          ".sort.bar\""),
            std::string::npos)
      << "the conversion quotes a path with a blank:\n" << firstLog;
  EXPECT_EQ(firstLog.find("s2.aln"), std::string::npos) << "each file logs in its own folder";
  EXPECT_NE(ReadFile(FolderOf(second) + "commands.log").find("s2.aln.sort.bar"), std::string::npos);
  // The working folder's log exists but stays empty.
  EXPECT_EQ(ReadFile(work + "commands.log"), "");

  ASSERT_TRUE(platform.errors.empty()) << platform.errors.front();
  EXPECT_EQ(BarNames(), (std::vector<std::string>{"s1.aln.sort.bar", "s1.aln.sort.bar_F.bar",
                                                  "s1.aln.sort.bar_R.bar", "s2.aln.sort.bar",
                                                  "s2.aln.sort.bar_F.bar", "s2.aln.sort.bar_R.bar"}));
  // The sixth signal is the second file's _R companion, stored with its full path.
  EXPECT_EQ(project.AllBarSignals()[5]->filePath, second + ".sort.bar_R.bar");
  EXPECT_TRUE(platform.tables.empty());
  EXPECT_TRUE(platform.messages.empty());
  // A single refresh covers the whole run.
  EXPECT_EQ(platform.refreshes, 1);
}

TEST_F(AlignmentToBar, AFileThatFailsToSortStopsOnlyItself) {
  // Calls: sort a, convert a, sort b (fails), sort c, convert c.
  testing::WriteFakeToolConf(tools, kWritesSignals + "fail_call=3\nstdout=sort broke\n");
  const std::string a = reads + "a.aln", b = reads + "b.aln", c = reads + "c.aln";
  ASSERT_EQ(RunOn(a + ";" + b + ";" + c), std::nullopt);

  std::vector<Arguments> arguments;
  for (const auto& call : ToolCalls()) arguments.push_back(call.arguments);
  EXPECT_EQ(arguments, (std::vector<Arguments>{{a},
                                               {"-i", a + ".sort", "-o", a + ".sort.bar"},
                                               {b},
                                               {c},
                                               {"-i", c + ".sort", "-o", c + ".sort.bar"}}));
  // The runner reports the tool failure, and the command adds its own message; b is not converted,
  // but c still is.
  EXPECT_EQ(platform.errors, std::vector<std::string>{CommandFailedText(1, "tsvsort_text") +
                                                      "\nsort broke\n"});
  EXPECT_EQ(platform.messages, std::vector<std::string>{"Can't sort file " + b + "!"});
  EXPECT_EQ(BarNames(), (std::vector<std::string>{"a.aln.sort.bar", "a.aln.sort.bar_F.bar",
                                                  "a.aln.sort.bar_R.bar", "c.aln.sort.bar",
                                                  "c.aln.sort.bar_F.bar", "c.aln.sort.bar_R.bar"}));
}

TEST_F(AlignmentToBar, AFailedConversionAddsNothingForItsFile) {
  // With sorting off, call 1 is a's conversion, so only b's three signals are added.
  testing::WriteFakeToolConf(tools, kWritesSignals + "fail_call=1\n");
  const std::string a = reads + "a.aln", b = reads + "b.aln";
  ASSERT_EQ(RunOn(a + ";" + b, [](Form& f) { f["Sort"].number = 0; }), std::nullopt);
  EXPECT_EQ(platform.errors.size(), 1u) << "only the runner's report";
  EXPECT_TRUE(platform.messages.empty()) << "no sort message";
  EXPECT_EQ(BarNames(), (std::vector<std::string>{"b.aln.bar", "b.aln.bar_F.bar", "b.aln.bar_R.bar"}));
}

TEST_F(AlignmentToBar, TheListSplitsAtEverySemicolonAndEmptyPiecesNameNoFile) {
  const std::string a = reads + "a.aln", b = reads + "b.aln", c = reads + "c.aln";
  // A trailing semicolon or a doubled one adds no file, and an empty list runs no tool.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {a + ";" + b + ";" + c + ";", {a, b, c}},
      {a + ";;" + b, {a, b}},
      {"", {}},
  };
  for (const auto& [list, files] : cases) {
    SCOPED_TRACE(list);
    std::remove((tools + "fake_tool.log").c_str());
    ASSERT_EQ(RunOn(list, [](Form& f) { f["Sort"].number = 0; }), std::nullopt);
    std::vector<std::string> converted;
    // With sorting off, argument 1 is the input that follows "-i".
    for (const auto& call : ToolCalls()) converted.push_back(call.arguments.at(1));
    EXPECT_EQ(converted, files);
  }
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(AlignmentToBar, AQuoteInAFileNameStaysInsideItsArgument) {
  // A name holding quotes and "-s 9" stays a single argument in both calls.
  const std::string input = reads + "x\" -s 9 \"y.aln";
  ASSERT_EQ(RunOn(input), std::nullopt);
  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].arguments, Arguments{input});
  EXPECT_EQ(calls[1].arguments, (Arguments{"-i", input + ".sort", "-o", input + ".sort.bar"}));
}

TEST_F(AlignmentToBar, KeepsTheFirstFileAndTheAdvancedSettingsAfterOkOnly) {
  const std::string settings = scratch.path() + "p.kvs.dd";
  // The flow callback returns false, as a cancel does, so the changed RevOffset is not stored.
  auto command = CreateCommand(cmd::AlignmentToBar);
  RunCommandFlow(*command, Context(), [](Command&, Form& form) {
    form["RevOffset"].number = 5;
    return false;
  });
  EXPECT_EQ(ReadFile(settings), "") << "cancel stores nothing";

  const std::string a = reads + "a.aln", b = reads + "b.aln";
  ASSERT_EQ(RunOn(a + ";" + b + ";",
                  [](Form& f) {
                    f["Sort"].number = 0;
                    f["RevOffset"].number = 36;
                    f["AllOffset"].number = -2;
                    f["Values"].number = 1;
                  }),
            std::nullopt);
  // Stored under the HTSAln2Bar section; InputFile keeps only the first file of the list.
  EXPECT_EQ(ReadFile(settings), "[HTSAln2Bar]\nRevOffset=36\nAllOffset=-2\nSort=0\nValues=1\n"
                                "InputFile=" + a + "\n");

  // The next form opens filled from the stored settings; clearing InputFile makes this run convert
  // nothing.
  Run(cmd::AlignmentToBar, [&](Form& f) {
    EXPECT_EQ(f["InputFile"].text, a) << "the box shows the first file alone";
    EXPECT_EQ(f["Sort"].number, 0);
    EXPECT_EQ(f["RevOffset"].number, 36);
    EXPECT_EQ(f["AllOffset"].number, -2);
    EXPECT_EQ(f["Values"].number, 1);
    f["InputFile"].text.clear();
  });
}

TEST_F(AlignmentToBar, TheBoxPicksSeveralAlignmentsJoinedBySemicolons) {
  // The command can also be created by its text name.
  auto command = CreateCommand("alignment-bar");
  ASSERT_NE(command, nullptr);
  const Form form = command->DeclareForm();
  const Picker& picker = form["InputFile"].picker;
  EXPECT_TRUE(picker.multi && picker.mustExist);
  EXPECT_EQ(picker.multiSeparator, ";");
  EXPECT_FALSE(picker.separatorAfterLast);
  // The picker accepts .txt and .aln files or all files.
  EXPECT_EQ(picker.filter, "TXT files (*.txt;*.aln)|*.txt;*.aln|All Files (*.*)|*.*||");
  // A fresh form has sorting switched on.
  EXPECT_EQ(form["Sort"].number, 1) << "sorting is on by default";
}

}  // namespace
}  // namespace korvan
