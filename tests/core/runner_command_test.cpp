// RunCommand with real processes: the recording fake tool installed under a
// folder whose name holds a blank, run through the real runner.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "fake_tool_records.h"
#include "paths/paths.h"
#include "recording_platform.h"
#include "runner/current_folder.h"
#include "runner/run_command.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using testing::CurrentFolderGuard;
using ::testing::ElementsAre;
using testing::FakeToolCall;
using ::testing::HasSubstr;
using testing::ReadFakeToolCalls;
using testing::ReadFile;
using testing::RecordingPlatform;
using testing::ScratchFolder;

// Matches the time line of a log header: 24-hour time, English weekday, English month, two-digit
// day and four-digit year, as in "14:03:22 Monday, March 02, 2009".
const std::regex kTimeStamp(
    "\\d\\d:\\d\\d:\\d\\d (Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday), "
    "(January|February|March|April|May|June|July|August|September|October|November|December) "
    "\\d\\d, \\d{4}");

// Both folders have a blank in their names, so every command line must quote its paths and the
// runner must split them back into whole arguments.
class RunnerCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch.path().empty());
    // Folder returns the path with a trailing separator, which is why Tool, Calls and Log can
    // append plain file names.
    tools = scratch.Folder("my tools/bin");
    work = scratch.Folder("work dir");
    // Both tools go into one folder, so they read the one conf written by Configure and record
    // into the one log read by Calls. That is why a conf key can be prefixed with a tool's name.
    for (const char* name : {"csstat", "cspeak"}) {
      ASSERT_TRUE(testing::InstallFakeTool(tools, name));
    }
  }

  // The path is quoted because "my tools" holds a blank; unquoted, the runner would take "…/my" as
  // the program.
  std::string Tool(const std::string& name) const { return QuotePath(tools + name); }
  void Configure(const std::string& conf) const { testing::WriteFakeToolConf(tools, conf); }
  std::vector<FakeToolCall> Calls() const { return ReadFakeToolCalls(tools + "fake_tool.log"); }
  // The runner writes commands.log in the working folder passed to RunCommand, not in the
  // process's current folder.
  std::string Log() const { return ReadFile(work + "commands.log"); }

  // The log after the header of a run of `command`; fails when the log does
  // not start with exactly such a header.
  std::string AfterHeader(const std::string& log, const std::string& command) const {
    // A header is "\n >> ", the time stamp, then "\n >> ", the command and "\n". For command X the
    // log starts "\n >> 14:03:22 Monday, March 02, 2009\n >> X\n", and the rest is returned.
    const std::string lead = "\n >> ";
    EXPECT_EQ(log.substr(0, lead.size()), lead);
    // The search starts after the lead, so the lead's own newline at position 0 is not taken for
    // the end of the stamp.
    const auto stampEnd = log.find('\n', lead.size());
    EXPECT_NE(stampEnd, std::string::npos);
    EXPECT_TRUE(std::regex_match(log.substr(lead.size(), stampEnd - lead.size()), kTimeStamp))
        << log;
    const std::string commandLine = "\n >> " + command + "\n";
    EXPECT_EQ(log.substr(stampEnd, commandLine.size()), commandLine);
    // std::min keeps substr from throwing out_of_range when the log is shorter than the expected
    // header; the checks above have already recorded that failure.
    return log.substr(std::min(log.size(), stampEnd + commandLine.size()));
  }

  ScratchFolder scratch;
  std::string tools;
  std::string work;
  // Collects what the runner would show: calls, errors, messages and the clipboard, all read back
  // by the tests.
  RecordingPlatform platform;
};

// The conf makes the tool create the file named after -o and print two lines on standard output
// and one on standard error between them; "\\t" in the conf comes out as a tab.
TEST_F(RunnerCommandTest, ToolWithBlanksGetsItsArgumentsAndOutputIsLoggedWithItsErrorsInOrder) {
  Configure("outputs=-o\nstdout=line one\nstderr=a warning\nstdout_last=line\\ttwo\n");
  const std::string input = scratch.Write("in put.cod", "chr1\t1\t2\n");
  const std::string output = work + "out put.cod";
  const std::string command =
      Tool("csstat") + " -i " + QuotePath(input) + " -o " + QuotePath(output) + " -w 100";

  // The arguments are the platform, whether to copy the command to the clipboard, the command
  // line, the working folder and whether to capture the output; the result is the tool's exit
  // status.
  EXPECT_EQ(RunCommand(platform, false, command, work, true), 0);

  EXPECT_TRUE(platform.calls.empty()) << "success shows nothing";
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv0, tools + "csstat");
  EXPECT_THAT(calls[0].arguments, ElementsAre("-i", input, "-o", output, "-w", "100"));
  // The tool runs where the process is; the working folder holds the records.
  EXPECT_EQ(calls[0].folder, CurrentFolder());
  EXPECT_TRUE(std::filesystem::exists(output));
  // The logged block starts with a blank line and keeps both streams in the order they were
  // printed. The capture file holds the same bytes without that leading newline.
  EXPECT_EQ(AfterHeader(Log(), command), "\nline one\na warning\nline\ttwo\n");
  EXPECT_EQ(ReadFile(work + "output.tmp"), "line one\na warning\nline\ttwo\n");
}

TEST_F(RunnerCommandTest, SilentSuccessWritesOnlyTheHeader) {
  const std::string command = Tool("csstat");
  EXPECT_EQ(RunCommand(platform, false, command, work, true), 0);
  // With no output, no blank line follows the header.
  EXPECT_EQ(AfterHeader(Log(), command), "");
}

// The message names only the tool's file name, not the quoted path given on the command line.
const std::string kFailed = "The command failed (exit status 3): csstat";

struct FailureCase {
  const char* name;
  bool capture;
  std::string conf;
  // The single error the platform must receive.
  std::string expectedMessage;
  // What must follow the header in commands.log.
  std::string expectedBlock;
};

class RunnerFailureTest : public RunnerCommandTest,
                          public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RunnerFailureTest, ShowsAnErrorWithTheStatusToolAndEverythingItPrinted) {
  const FailureCase& c = GetParam();
  Configure("exit=3\n" + c.conf);
  // An earlier run's capture must never stand in for this one's output.
  scratch.Write("work dir/output.tmp", "stale line\n");
  // Every case exits with 3; the stale capture written above would show up as "stale line" if the
  // runner read an old file.
  const std::string command = Tool("csstat") + " -x";

  EXPECT_EQ(RunCommand(platform, false, command, work, c.capture), 3);

  // Exactly one error and no information message.
  EXPECT_THAT(platform.errors, ElementsAre(c.expectedMessage));
  EXPECT_TRUE(platform.messages.empty()) << "a failure is no mere information";
  EXPECT_EQ(AfterHeader(Log(), command), c.expectedBlock);
}

INSTANTIATE_TEST_SUITE_P(
    Runner, RunnerFailureTest,
    ::testing::Values(FailureCase{"CapturedLines", true, "stdout=bad input\nstdout=\nstdout=last\n",
                                  kFailed + "\nbad input\n\nlast\n", "\nbad input\n\nlast\n"},
                      // A tool that says why on standard error, then exits 3.
                      FailureCase{"StandardErrorInItsPlace", true,
                                  "stdout=reading\nstderr=error: no such chromosome\nstdout_last=bye\n",
                                  kFailed + "\nreading\nerror: no such chromosome\nbye\n",
                                  "\nreading\nerror: no such chromosome\nbye\n"},
                      FailureCase{"NothingPrinted", true, "", kFailed, ""},
                      FailureCase{"WithoutCapture", false, "stdout=printed\n", kFailed, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerCommandTest, LogThatCannotBeOpenedGivesTheFailureWithoutOutput) {
  // The message is still only the failure line: the output reaches the capture file but is not
  // added to the message.
  Configure("exit=2\nstdout=captured anyway\n");
  // A folder where the log should be: it cannot be opened, not even by root.
  scratch.Folder("work dir/commands.log");
  EXPECT_EQ(RunCommand(platform, false, Tool("csstat"), work, true), 2);
  EXPECT_THAT(platform.errors, ElementsAre("The command failed (exit status 2): csstat"));
  EXPECT_EQ(ReadFile(work + "output.tmp"), "captured anyway\n") << "the capture itself worked";
  EXPECT_EQ(Calls().size(), 1u) << "the command still ran";
}

// The run's status is not checked: only that an uncaptured failing run deletes output.tmp left by
// an earlier run.
TEST_F(RunnerCommandTest, FailingWithoutCaptureRemovesOldCaptureFile) {
  Configure("exit=1\n");
  scratch.Write("work dir/output.tmp", "stale line\n");
  RunCommand(platform, false, Tool("csstat"), work, false);
  EXPECT_FALSE(std::filesystem::exists(work + "output.tmp"));
}

struct StartFailureCase {
  const char* name;
  std::string program;
  bool inScratch;  // the program names a file in the scratch folder
  // The system's text for the start error, as it appears after "Cannot start <program>: ".
  std::string reason;
  // A missing tool is shown as an error that says what to install; the log
  // keeps the system's reason.
  std::string error;
};

class RunnerStartFailureTest
    : public RunnerCommandTest,
      public ::testing::WithParamInterface<std::tuple<StartFailureCase, bool>> {};

TEST_P(RunnerStartFailureTest, NamesTheProgramInMessageAndLog) {
  const auto& [c, capture] = GetParam();
  scratch.Write("not executable", "#!/bin/sh\n");
  // Mode 0644 leaves the script without execute permission, so starting it fails with "Permission
  // denied".
  chmod((scratch.path() + "not executable").c_str(), 0644);
  const std::string program = c.inScratch ? scratch.path() + c.program : c.program;
  const std::string command = QuotePath(program) + " -i x";

  EXPECT_NE(RunCommand(platform, false, command, work, capture), 0);

  // The program appears unquoted, even where its path holds a blank.
  const std::string expected = "Cannot start " + program + ": " + c.reason;
  EXPECT_TRUE(platform.messages.empty());
  // Only the "Missing" case switches to the not-installed text. Its folder is the scratch path
  // plus "no such dir". The log keeps the "Cannot start" line in every case.
  if (c.error.empty()) {
    EXPECT_THAT(platform.errors, ElementsAre(expected));
  } else {
    EXPECT_THAT(platform.errors,
                ElementsAre("The analysis tool csstat is not installed in the tool folder " +
                            scratch.path() + c.error +
                            ". The analysis tools are installed separately; Tools > Check Tool "
                            "Folder lists what is missing."));
  }
  // The reason is logged whether or not the output is captured.
  EXPECT_EQ(AfterHeader(Log(), command), "\n" + expected + "\n");
}

// Three cases times capture on and off give six tests, named like "MissingCaptured" and
// "NotOnPathUncaptured".
INSTANTIATE_TEST_SUITE_P(
    Runner, RunnerStartFailureTest,
    ::testing::Combine(::testing::Values(StartFailureCase{"Missing", "no such dir/csstat", true,
                                                          "No such file or directory",
                                                          "no such dir"},
                                         StartFailureCase{"NotExecutable", "not executable", true,
                                                          "Permission denied", ""},
                                         StartFailureCase{"NotOnPath", "korvan-missing-tool", false,
                                                          "No such file or directory", ""}),
                       ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "Captured" : "Uncaptured");
    });

TEST_F(RunnerCommandTest, EmptyCommandLineFailsWithAMessage) {
  for (const std::string command : {"", "  \t"}) {
    // A fresh platform per command keeps the first iteration's error from counting for the second.
    RecordingPlatform fresh;
    EXPECT_NE(RunCommand(fresh, false, command, work, true), 0);
    ASSERT_EQ(fresh.errors.size(), 1u);
    EXPECT_THAT(fresh.errors[0], HasSubstr("empty"));
  }
}

TEST_F(RunnerCommandTest, SecondRunInFolderLogsOnlyItsOwnOutput) {
  Configure("csstat.stdout=first tool\ncspeak.stdout=second tool\n");
  const std::string first = Tool("csstat") + " -a";
  const std::string second = Tool("cspeak") + " -b";

  ASSERT_EQ(RunCommand(platform, false, first, work, true), 0);
  const std::string afterFirst = Log();
  ASSERT_EQ(RunCommand(platform, false, second, work, true), 0);

  const std::string log = Log();
  // The first run's log stays intact as a prefix: each run appends its own header and block.
  ASSERT_EQ(log.substr(0, afterFirst.size()), afterFirst);
  EXPECT_EQ(AfterHeader(log.substr(afterFirst.size()), second), "\nsecond tool\n");
  // The capture file is replaced, not appended to.
  EXPECT_EQ(ReadFile(work + "output.tmp"), "second tool\n");
}

TEST_F(RunnerCommandTest, ClipboardHoldsTheLoggedCommandOnlyWhenAsked) {
  const std::string command = Tool("csstat") + " -o " + QuotePath(work + "a b.cod");

  RunCommand(platform, false, command, work, true);
  EXPECT_TRUE(platform.clipboard.empty());
  // Neither run shows anything on the platform; the clipboard changes only when the second
  // argument is true.
  EXPECT_TRUE(platform.calls.empty());

  RunCommand(platform, true, command, work, true);
  EXPECT_EQ(platform.clipboard, command);
  EXPECT_THAT(Log(), HasSubstr("\n >> " + platform.clipboard + "\n"));
}

TEST_F(RunnerCommandTest, NoFolderMeansTheCurrentFolder) {
  // Restores the process's current folder when the test ends, so the chdir below does not leak
  // into later tests.
  CurrentFolderGuard restore;
  ASSERT_EQ(chdir(work.c_str()), 0);
  Configure("stdout=here\n");
  const std::string command = Tool("csstat");

  EXPECT_EQ(RunCommand(platform, false, command, "", true), 0);

  EXPECT_EQ(AfterHeader(Log(), command), "\nhere\n");
  EXPECT_EQ(ReadFile(work + "output.tmp"), "here\n");
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  // The recorded folder has no trailing separator; WithTrailingBackslash makes it comparable to
  // work.
  EXPECT_EQ(WithTrailingBackslash(calls[0].folder), work);
}

TEST_F(RunnerCommandTest, MissingWorkingFolderStillRunsWithoutCapture) {
  const std::string missing = scratch.path() + "gone/";
  // An uncaptured run succeeds without the folder, and the runner does not create it.
  EXPECT_EQ(RunCommand(platform, false, Tool("csstat"), missing, false), 0);
  EXPECT_EQ(Calls().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(RunnerCommandTest, FakeToolFailsOnlyOnTheConfiguredCall) {
  // The call counter is shared by both tools, so the second run fails even though it is cspeak:
  // statuses 0, 4, 0.
  Configure("fail_call=2\nfail_exit=4\n");
  std::vector<int> statuses;
  for (int run = 0; run < 3; ++run) {
    statuses.push_back(
        RunCommand(platform, false, Tool(run == 1 ? "cspeak" : "csstat"), work, true));
  }
  EXPECT_THAT(statuses, ElementsAre(0, 4, 0));
  // Only the failing run shows an error.
  EXPECT_EQ(platform.errors.size(), 1u);
}

}  // namespace
}  // namespace korvan
