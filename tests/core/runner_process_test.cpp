// Starting programs: the exit status of a killed child, a child's own
// working folder, and the detached start of the display server.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "fake_tool_records.h"
#include "runner/launch_hidden.h"
#include "runner/process_start.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using testing::CurrentFolderGuard;
using testing::FakeToolCall;
using testing::ReadFakeToolCalls;
using testing::ScratchFolder;

TEST(RunnerProcessTest, ChildEndedBySignalHasNonZeroStatus) {
  ProcessRequest request;
  request.arguments = {"/bin/sh", "-c", "kill -TERM $$"};
  const ProcessOutcome outcome = RunProcess(request);
  EXPECT_TRUE(outcome.startError.empty());
  EXPECT_EQ(outcome.status, 128 + SIGTERM);
}

TEST(RunnerProcessTest, RelativeProgramIsFoundFromParentFolderWhenChildMoves) {
  ScratchFolder scratch;
  const std::string tools = scratch.Folder("bin");
  const std::string elsewhere = scratch.Folder("else where");
  ASSERT_TRUE(testing::InstallFakeTool(tools, "csstat"));
  CurrentFolderGuard restore;
  ASSERT_EQ(chdir(scratch.path().c_str()), 0);

  // The fake tool finds its folder from argv[0] as given, here relative to
  // the folder it runs in: its log lands in else where/bin/, which holds no
  // program of that name.
  const std::string logFolder = scratch.Folder("else where/bin");

  ProcessRequest request;
  request.arguments = {"bin/csstat", "a b"};
  request.folder = elsewhere;
  const ProcessOutcome outcome = RunProcess(request);

  EXPECT_EQ(outcome.status, 0) << outcome.startError;
  const auto calls = ReadFakeToolCalls(logFolder + "fake_tool.log");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv0, "bin/csstat");
  EXPECT_EQ(calls[0].folder + "/", elsewhere);
}

// The detached program reports nothing back; its last file, the call
// counter, is awaited so that the folder can be removed after the test.
std::vector<FakeToolCall> WaitForCalls(const std::string& folder) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (std::filesystem::exists(folder + "fake_tool.count")) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(25));
  return ReadFakeToolCalls(folder + "fake_tool.log");
}

TEST(RunnerProcessTest, SignalsTheWorkbenchIgnoresOrBlocksAreTheChildsToHear) {
  // Ignored and blocked signals survive exec: a tool (or srun) started from
  // here would not hear an interrupt or a termination.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGINT, &ignore, &previous), 0);
  sigset_t blocked, previousMask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &previousMask), 0);
  ProcessRequest interrupt;
  interrupt.arguments = {"/bin/sh", "-c", "kill -INT $$; exit 0"};
  ProcessRequest terminate;
  terminate.arguments = {"/bin/sh", "-c", "kill -TERM $$; exit 0"};
  const ProcessOutcome interrupted = RunProcess(interrupt);
  const ProcessOutcome terminated = RunProcess(terminate);
  sigaction(SIGINT, &previous, nullptr);
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  EXPECT_EQ(interrupted.status, 128 + SIGINT);
  EXPECT_EQ(terminated.status, 128 + SIGTERM);
}

TEST(RunnerLaunchHiddenTest, StartsProgramInItsFolderWithoutWaiting) {
  ScratchFolder scratch;
  const std::string browser = scratch.Folder("korvan browser");
  ASSERT_TRUE(testing::InstallFakeTool(browser, "track_server"));
  testing::WriteFakeToolConf(browser, "stdout=to /dev/null\n");

  EXPECT_TRUE(LaunchHidden(browser + "track_server", {"--port", "32124"}, browser));

  const auto calls = WaitForCalls(browser);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].folder + "/", browser);
  EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"--port", "32124"}));
}

TEST(RunnerLaunchHiddenTest, ReportsProgramThatCannotStart) {
  ScratchFolder scratch;
  EXPECT_FALSE(LaunchHidden(scratch.path() + "browser/track_server", {}, scratch.path()));
  EXPECT_FALSE(LaunchHidden("", {}, scratch.path()));
  ASSERT_TRUE(testing::InstallFakeTool(scratch.path(), "track_server"));
  EXPECT_FALSE(LaunchHidden(scratch.path() + "track_server", {}, scratch.path() + "missing folder"));
}

}  // namespace
}  // namespace korvan
