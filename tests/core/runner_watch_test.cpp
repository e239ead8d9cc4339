/*
 * Tests RunCommand runs that are watched through the platform's WatchRun, whose monitor receives
 * the tool's output in Progress as it arrives and whose false return asks for the run to be
 * cancelled. The first test cancels as soon as "started" is seen. It checks that the run ends well
 * before the shell's 31-second child would, that the child is gone, that only the cancel message
 * is shown and that the log records the output and the cancellation. The second test lets a
 * failing tool end and checks that all of its output reached the monitor and the error text. The
 * third answers cancel only after the tool has exited, and that run must count as an ordinary
 * success.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <signal.h>
#include <thread>

#include "recording_platform.h"
#include "runner/run_command.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using testing::ReadFile;
using testing::RecordingPlatform;
using testing::ScratchFolder;

// Records what the window would show and cancels once the tool printed.
struct CancellingMonitor : RunMonitor {
  // Points into the owning WatchingPlatform, so the text outlives the monitor that RunCommand
  // receives and can be checked after the run.
  std::string* seen;
  bool cancelOnOutput;
  explicit CancellingMonitor(std::string* seen, bool cancel) : seen(seen), cancelOnOutput(cancel) {}
  // Searches the accumulated text rather than the current chunk, so "started" still counts if it
  // arrives split over two calls; returning false is the cancel request.
  bool Progress(double, std::string_view output) override {
    seen->append(output);
    return !(cancelOnOutput && seen->find("started") != std::string::npos);
  }
};

struct WatchingPlatform : RecordingPlatform {
  std::string seen;
  bool cancel = false;
  // Every watched run gets a fresh monitor, but all of them append to the platform's one seen
  // string.
  std::unique_ptr<RunMonitor> WatchRun(const std::string&) override {
    return std::make_unique<CancellingMonitor>(&seen, cancel);
  }
};

TEST(RunnerWatchTest, ShowsOutputAsItComesAndCancelEndsTheToolAndItsChildren) {
  ScratchFolder scratch;
  WatchingPlatform platform;
  platform.cancel = true;
  // The shell's child sleeps 31 seconds, so finishing within 10 seconds shows the cancel did not
  // wait for it.
  const auto start = std::chrono::steady_clock::now();
  // The shell stands in for a tool that starts a long-running child.
  const int status = RunCommand(platform, false,
                                "/bin/sh -c \"echo started; sleep 31 & wait\"", scratch.path(), true);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_NE(status, 0);
  EXPECT_EQ(platform.seen, "started\n");
  EXPECT_EQ(platform.messages, std::vector<std::string>{kRunCancelledMessage});
  EXPECT_TRUE(platform.errors.empty()) << "a cancelled run shows no failure";
  const std::string log = ReadFile(scratch.path() + "commands.log");
  EXPECT_NE(log.find("\nstarted\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Command cancelled\n"), std::string::npos) << log;
  // pgrep exits non-zero when no process has exactly "sleep 31" as its whole command line, so the
  // background child ended together with the shell.
  EXPECT_NE(std::system("pgrep -f '^sleep 31$' > /dev/null"), 0) << "the child is gone too";
}

TEST(RunnerWatchTest, AWatchedRunThatEndsReportsAllItsOutput) {
  ScratchFolder scratch;
  WatchingPlatform platform;
  const int status =
      RunCommand(platform, false, "/bin/sh -c \"echo one; echo two; exit 3\"", scratch.path(), true);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(platform.seen, "one\ntwo\n");
  // The failure text is the line CommandFailedText gives for status 3 and tool name "sh", then the
  // captured output.
  EXPECT_EQ(platform.errors, std::vector<std::string>{CommandFailedText(3, "sh") + "\none\ntwo\n"});
}

// The person says Yes to the cancel question only after the tool has ended:
// the run has ended, and its result stands.
struct LateCancelMonitor : RunMonitor {
  // Read through the file in the run folder named kCaptureFileName, where the tool's output is
  // watched for "started" and "finished".
  std::string capture;
  std::string go;
  bool Progress(double, std::string_view) override {
    // Until the tool has printed "started", keep the run going.
    if (ReadFile(capture).find("started") == std::string::npos) return true;
    // Creating the go file ends the shell's wait loop, so it prints "finished" and exits; the loop
    // below waits up to 30 seconds for that.
    std::ofstream{go};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadFile(capture).find("finished") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The shell's last act was to print: give it time to exit.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Only now, with the tool already ended, is the cancel asked for.
    return false;
  }
};

struct LateCancelPlatform : RecordingPlatform {
  std::string folder;
  std::unique_ptr<RunMonitor> WatchRun(const std::string&) override {
    auto monitor = std::make_unique<LateCancelMonitor>();
    monitor->capture = folder + kCaptureFileName;
    monitor->go = folder + "go";
    return monitor;
  }
};

TEST(RunnerWatchTest, ACancelAskedForAfterTheToolEndedLeavesTheRunEnded) {
  ScratchFolder scratch;
  LateCancelPlatform platform;
  platform.folder = scratch.path();
  const std::string go = scratch.path() + "go";
  const int status = RunCommand(
      platform, false,
      "/bin/sh -c \"echo started; while [ ! -e '" + go + "' ]; do sleep 0.01; done; echo finished\"",
      scratch.path(), true);
  EXPECT_EQ(status, 0);
  // No message and no error is recorded: the late cancel is neither reported nor turned into a
  // failure.
  EXPECT_TRUE(platform.calls.empty()) << "neither cancelled nor failed";
  EXPECT_EQ(ReadFile(scratch.path() + "commands.log").find(kCommandCancelledMessage),
            std::string::npos);
}

}  // namespace
}  // namespace korvan
