// Tools that misbehave: killed by a signal, closing their streams and going
// on, printing without end, removing their working folder. Each runs as the
// recording fake tool through the real runner, watched as the workbench
// watches it and unwatched as korvan-cli runs it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>

#include "fake_tool_records.h"
#include "paths/paths.h"
#include "recording_platform.h"
#include "runner/command_log.h"
#include "runner/run_command.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using ::testing::HasSubstr;
using testing::CurrentFolderGuard;
using testing::ReadFile;
using testing::RecordingPlatform;
using testing::ScratchFolder;

// Keeps every piece of live output it is given, as a window would show it.
struct RecordingMonitor : RunMonitor {
  std::vector<std::string>* chunks;
  explicit RecordingMonitor(std::vector<std::string>* chunks) : chunks(chunks) {}
  bool Progress(double, std::string_view output) override {
    chunks->emplace_back(output);
    return true;
  }
};

struct FaultPlatform : RecordingPlatform {
  bool watched = false;
  std::vector<std::string> chunks;  // live output, one entry per report
  std::unique_ptr<RunMonitor> WatchRun(const std::string&) override {
    if (!watched) return nullptr;
    return std::make_unique<RecordingMonitor>(&chunks);
  }
};

class RunnerFaultTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    tools = scratch.Folder("tools");
    work = scratch.Folder("work dir");
    ASSERT_TRUE(testing::InstallFakeTool(tools, "tool"));
    platform.watched = GetParam();
  }
  int Run(const std::string& conf, const std::string& folder) {
    testing::WriteFakeToolConf(tools, conf);
    return RunCommand(platform, false, QuotePath(tools + "tool") + " -i in", folder, true);
  }

  CurrentFolderGuard folderGuard;
  ScratchFolder scratch;
  std::string tools;
  std::string work;
  FaultPlatform platform;
};

struct ToolFault {
  const char* name;
  const char* conf;
  int status;
  const char* message;
  std::chrono::milliseconds lastsAtLeast;
};

const ToolFault kToolFaults[] = {
    {"killed by a signal", "stdout=half done\nsignal=9\n", 128 + SIGKILL, "half done\n", {}},
    // Nothing waits for the end of its output: the run lasts as long as the
    // tool and not one moment less.
    {"closes its streams and keeps running", "stdout=bye\nclose_streams=1\nsleep_ms=1500\nexit=3\n",
     3, "bye\n", std::chrono::milliseconds(1500)},
};

TEST_P(RunnerFaultTest, AToolThatDiesOrGoesQuietIsAFailedRunWithItsOutput) {
  for (const ToolFault& fault : kToolFaults) {
    SCOPED_TRACE(fault.name);
    platform.errors.clear();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(fault.conf, work), fault.status);
    EXPECT_GE(std::chrono::steady_clock::now() - start, fault.lastsAtLeast);
    EXPECT_EQ(platform.errors, std::vector<std::string>{CommandFailedText(fault.status, "tool") +
                                                        "\n" + fault.message});
    EXPECT_THAT(ReadFile(work + kCommandLogName), HasSubstr(std::string("\n") + fault.message));
  }
}

// The lines a message or log block is made of, the omitted-bytes line
// counted by the bytes it stands for: together they must make up the file.
unsigned long long BytesRepresented(const std::string& text) {
  const std::string lead = "\u2026 ";
  const std::string end = " bytes omitted \u2026\n";
  const auto at = text.find(end);
  if (at == std::string::npos) return text.size();
  const auto start = text.rfind(lead, at);
  const std::string count = text.substr(start + lead.size(), at - start - lead.size());
  return text.size() - (at + end.size() - start) + std::stoull(count);
}

TEST_P(RunnerFaultTest, EndlessOutputReachesTheWindowLogAndMessageOnlyInBoundedPieces) {
  const unsigned long long printed = 80ULL * 400'000;  // 32 MB of whole lines
  EXPECT_EQ(Run("stdout=first line\nstdout_bytes=" + std::to_string(printed) + "\nexit=2\n", work), 2);

  const std::string captured = work + kCaptureFileName;
  const auto capturedSize = std::filesystem::file_size(captured);
  ASSERT_EQ(capturedSize, printed + 11) << "the capture file keeps everything";
  ASSERT_EQ(platform.errors.size(), 1u);
  const std::string header = CommandFailedText(2, "tool") + "\n";
  ASSERT_TRUE(platform.errors[0].starts_with(header));
  const std::string message = platform.errors[0].substr(header.size());
  EXPECT_LE(message.size(), kOutputHeadBytes + kOutputTailBytes + 100);
  EXPECT_TRUE(message.starts_with("first line\n" + std::string(79, 'x') + "\n"));
  EXPECT_TRUE(message.ends_with("\n" + std::string(79, 'x') + "\n"));
  EXPECT_EQ(BytesRepresented(message), capturedSize);
  EXPECT_THAT(ReadFile(work + kCommandLogName), HasSubstr("\n" + message));

  std::string lastShown;
  for (const std::string& chunk : platform.chunks) {
    EXPECT_LE(chunk.size(), kLiveOutputBytes);
    if (!chunk.empty()) lastShown = chunk;
  }
  if (platform.watched) {
    EXPECT_TRUE(lastShown.ends_with("\n" + std::string(79, 'x') + "\n"))
        << "the window ends with the last line printed";
  }
}

TEST_P(RunnerFaultTest, ARemovedWorkingFolderFailsTheRunWithItsOwnMessage) {
  struct Case {
    const char* name;
    bool currentFolder;  // the run names no folder and the tool removes the current one
    const char* exit;
  };
  for (const Case& removal : {Case{"named folder, tool succeeds", false, "0"},
                              Case{"named folder, tool fails", false, "5"},
                              Case{"current folder", true, "0"}}) {
    SCOPED_TRACE(removal.name);
    work = scratch.Folder("work dir");
    platform.errors.clear();
    if (removal.currentFolder) {
      ASSERT_EQ(::chdir(work.c_str()), 0);
    }
    const std::string named = removal.currentFolder ? "" : work;
    const int status = Run(std::string("stdout=gone\nremove_folder=") + work + "\nexit=" +
                               removal.exit + "\n",
                           named);
    EXPECT_EQ(status, removal.exit == std::string("0") ? kWorkingFolderRemovedStatus : 5);
    const std::string shown = removal.currentFolder ? work.substr(0, work.size() - 1) : work;
    EXPECT_EQ(platform.errors, std::vector<std::string>{WorkingFolderRemovedMessage(shown)});
    ASSERT_EQ(::chdir(scratch.path().c_str()), 0);
  }
}

TEST_P(RunnerFaultTest, AWorkingFolderMadeAgainUnderItsNameStillCountsAsRemoved) {
  // Its log and captured output are gone all the same.
  const std::string command = "/bin/sh -c \"rm -r '" + work + "' && mkdir '" + work + "'\"";
  EXPECT_EQ(RunCommand(platform, false, command, work, true), kWorkingFolderRemovedStatus);
  EXPECT_EQ(platform.errors, std::vector<std::string>{WorkingFolderRemovedMessage(work)});
}

INSTANTIATE_TEST_SUITE_P(Runner, RunnerFaultTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Watched" : "Unwatched"; });

}  // namespace
}  // namespace korvan
