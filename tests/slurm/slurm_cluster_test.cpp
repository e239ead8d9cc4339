// Real jobs on the private cluster the CTest fixture starts; SLURM_CONF
// names its configuration.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "cli_project_fixture.h"
#include "recording_platform.h"
#include "runner/program_answer.h"
#include "runner/run_command.h"
#include "runner/slurm_job.h"
#include "scratch_folder.h"
#include "text/text.h"

namespace korvan {
namespace {

using testing::CurrentFolderGuard;
using testing::ReadFile;
using testing::RecordingPlatform;
using testing::ScratchFolder;

// The runner settings choose Slurm with both string settings empty. A case may set slurmOptions
// before running.
struct SlurmPlatform : RecordingPlatform {
  RunnerSettings runner{RunnerKind::Slurm, "", ""};
  RunnerSettings runnerSettings() const override { return runner; }
};

// Cancels once the job has an id and the tool has printed.
struct CancellingMonitor : RunMonitor {
  // Both references are bound to CancellingPlatform's fields, so the test can read them after the
  // run.
  std::string& output;
  std::string& place;
  CancellingMonitor(std::string& output, std::string& place) : output(output), place(place) {}
  // Every text is appended to output. The return turns false only once the job id has been shown
  // and "started" has appeared. Waiting for both means squeue can later be asked about a known id,
  // and the tool has really begun.
  bool Progress(double, std::string_view text) override {
    output.append(text);
    return !(StartsWith(place, "on Slurm, job ") && output.find("started") != std::string::npos);
  }
  // Keeps the latest place; CancelEndsTheJob takes the job id from it.
  void ShowPlace(const std::string& shown) override { place = shown; }
};

struct CancellingPlatform : SlurmPlatform {
  std::string output;
  std::string place;
  // Each monitor made here writes into the same two fields.
  std::unique_ptr<RunMonitor> WatchRun(const std::string&) override {
    return std::make_unique<CancellingMonitor>(output, place);
  }
};

// True only when KORVAN_SKIP_SLURM_TESTS is exactly "1" and CI is not "true". So skip=1 with
// CI=true gives false, and a missing cluster fails in CI.
bool SkipAllowed() {
  const char* skip = std::getenv("KORVAN_SKIP_SLURM_TESTS");
  const char* ci = std::getenv("CI");
  return skip != nullptr && std::string(skip) == "1" && (ci == nullptr || std::string(ci) != "true");
}

class SlurmCluster : public ::testing::Test {
 protected:
  CurrentFolderGuard guard;
  ScratchFolder scratch;

  // SetUp fails unless skipping is allowed when SLURM_CONF is unset or names no existing path.
  // GTEST_SKIP and FAIL both return, so chdir is reached only with a cluster. The guard puts the
  // old folder back.
  void SetUp() override {
    const char* conf = std::getenv("SLURM_CONF");
    if (conf == nullptr || !std::filesystem::exists(conf)) {
      if (SkipAllowed()) GTEST_SKIP() << "KORVAN_SKIP_SLURM_TESTS=1";
      FAIL() << "no private Slurm cluster at SLURM_CONF=" << (conf != nullptr ? conf : "")
             << ": scripts/slurm-cluster.sh start failed (see the slurm_cluster_start test)";
    }
    ASSERT_EQ(::chdir(scratch.path().c_str()), 0);
  }
};

TEST_F(SlurmCluster, StatusOutputAndFolderComeBackAsFromALocalRun) {
  struct Case {
    std::string folder;
    std::string command;
    int status;
    std::vector<std::string> lines;  // among the captured lines, in this order
  };
  // The same command appears twice so that each stream's line is checked on its own, since the
  // order between streams is not fixed.
  const std::vector<Case> cases = {
      // srun relays the two streams apart: only each one's order holds.
      {"", "/bin/sh -c \"echo out; echo err >&2; exit 3\"", 3, {"out"}},
      {"", "/bin/sh -c \"echo out; echo err >&2; exit 3\"", 3, {"err"}},
      {"", "/bin/echo \"two  words\"", 0, {"two  words"}},
      {"run folder with blanks", "/bin/pwd", 0, {scratch.path() + "run folder with blanks"}},
  };
  for (const Case& test : cases) {
    // An empty folder means the scratch root; otherwise a subfolder, here one whose name has
    // blanks, is created and used.
    const std::string folder = test.folder.empty() ? scratch.path() : scratch.Folder(test.folder);
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    SlurmPlatform platform;
    EXPECT_EQ(RunCommand(platform, false, test.command, {}, true), test.status) << test.command;
    const std::string captured = ReadFile(folder + kCaptureFileName);
    for (const std::string& line : test.lines) {
      // The leading "\n" and the match on "\n"+line+"\n" demand a whole line, the first one
      // included. For example, "out\nerr\n" becomes "\nout\nerr\n", which contains "\nout\n".
      EXPECT_NE(("\n" + captured).find("\n" + line + "\n"), std::string::npos) << captured;
    }
    // A failing status gives exactly one error, which starts with the failure text for "sh"
    // because the commands run /bin/sh.
    EXPECT_EQ(platform.errors.size(), test.status == 0 ? 0u : 1u);
    if (test.status != 0) {
      EXPECT_TRUE(StartsWith(platform.errors.at(0), CommandFailedText(test.status, "sh") + "\n"));
      // The literal 3 holds because every failing case exits 3.
      EXPECT_NE(captured.find("Exited with exit code 3"), std::string::npos) << captured;
    }
    // The log records the line that ran: srun, the job, the folder, the tool.
    const std::string log = ReadFile(folder + "commands.log");
    EXPECT_NE(log.find(" >> srun --job-name=korvan-"), std::string::npos) << log;
    EXPECT_NE(log.find(" " + test.command + "\n"), std::string::npos) << log;
  }
}

TEST_F(SlurmCluster, CancelEndsTheJob) {
  CancellingPlatform platform;
  const auto start = std::chrono::steady_clock::now();
  // The 30-second bound at the next line is far below the 60-second sleep, so meeting it shows the
  // run did not wait for the tool.
  const int status =
      RunCommand(platform, false, "/bin/sh -c \"echo started; sleep 60\"", {}, true);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_NE(status, 0);
  EXPECT_EQ(platform.messages, std::vector<std::string>{kRunCancelledMessage});
  ASSERT_TRUE(StartsWith(platform.place, "on Slurm, job ")) << platform.place;
  const std::string id = platform.place.substr(std::string("on Slurm, job ").size());
  ASSERT_FALSE(id.empty());
  // Gone from the queue, not merely left behind by srun.
  std::string listed = "?";
  for (int i = 0; i < 50 && !listed.empty(); ++i) {
    const auto answer = AskProgram({"squeue", "--noheader", "--jobs=" + id, "--format=%T"},
                                   std::chrono::seconds(5));
    listed = answer && answer->status == 0 ? std::string(Trim(answer->output, " \n")) : std::string();
    if (!listed.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(listed, "") << "job " << id;
  EXPECT_NE(ReadFile(scratch.path() + "commands.log").find(kCommandCancelledMessage),
            std::string::npos);
}

// Both cases expect kSlurmFailedStatus and one kSlurmRunFailed error naming pwd.
TEST_F(SlurmCluster, RunsSrunCallsSuccessfulButThatDidNotRunAreFailures) {
  // A folder the job's user cannot enter: the node runs the tool in /tmp.
  const std::string closed = scratch.Folder("closed");
  // Mode 0700 lets only the owner in, so the --uid=nobody case cannot enter the folder.
  ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);
  struct Case {
    const char* name;
    std::string options;
    std::string folder;
  };
  const std::vector<Case> cases = {
      {"launch failure", "--error=/nonexistent/folder/%N", scratch.path()},
      {"folder missing on the node", "--uid=nobody", closed},
  };
  for (const Case& test : cases) {
    ASSERT_EQ(::chdir(test.folder.c_str()), 0);
    SlurmPlatform platform;
    platform.runner.slurmOptions = test.options;
    EXPECT_EQ(RunCommand(platform, false, "/bin/pwd", {}, true), kSlurmFailedStatus) << test.name;
    ASSERT_EQ(platform.errors.size(), 1u) << test.name;
    EXPECT_TRUE(StartsWith(platform.errors[0], Sprintf(kSlurmRunFailed, "pwd"))) << platform.errors[0];
  }
}

// The current folder is removed after chdir, so the process stands in a folder that no longer
// exists. ReadFile returns "" for a missing file too, so the last check holds whether the capture
// file is absent or empty.
TEST_F(SlurmCluster, AFolderThatIsGoneIsRefusedBeforeAnyJob) {
  const std::string gone = scratch.Folder("gone");
  ASSERT_EQ(::chdir(gone.c_str()), 0);
  std::filesystem::remove(gone);
  SlurmPlatform platform;
  EXPECT_NE(RunCommand(platform, false, "/bin/pwd", scratch.path(), true), 0);
  EXPECT_EQ(platform.errors, std::vector<std::string>{kSlurmFolderUnnamed});
  EXPECT_EQ(ReadFile(scratch.path() + kCaptureFileName), "") << "no job ran";
}

class SlurmClusterBatch : public testing::CliProjectTest {
 protected:
  // The same cluster check runs before the project is built, so a skip or failure builds no
  // project.
  void SetUp() override {
    const char* conf = std::getenv("SLURM_CONF");
    if (conf == nullptr || !std::filesystem::exists(conf)) {
      if (SkipAllowed()) GTEST_SKIP() << "KORVAN_SKIP_SLURM_TESTS=1";
      FAIL() << "no private Slurm cluster at SLURM_CONF=" << (conf != nullptr ? conf : "");
    }
    testing::CliProjectTest::SetUp();
  }
};

TEST_F(SlurmClusterBatch, ABatchRunsTwoJobsAtOnce) {
  // Runner=slurm in the installation's Korvan.ini sends the batch's runs through Slurm.
  scratch.Write("Korvan Install/Korvan.ini", "Runner=slurm\n");
  // The first run ends only once the second has made its output: both at once.
  testing::WriteFakeToolConf(tools, "outputs=-o\nwait_for=" + scratch.path() + "b.cod\n");
  std::string plan;
  // Two plan lines that differ only in their output, a.cod and b.cod, the file that the fake
  // tool's wait_for names.
  for (const char* output : {"a.cod", "b.cod"}) {
    plan += "get-matched-control-region RegionFile=@peaks.cod OutputFile=" + scratch.path() + output +
            "\n";
  }
  scratch.Write("plan.txt", plan);
  const auto start = std::chrono::steady_clock::now();
  const auto batch = Call({"--install", install, "-w", workspace, "batch", "plan.txt", "--jobs", "2"});
  EXPECT_EQ(batch.status, 0) << batch.err;
  // With the waiting set up above, the batch can only finish within 30 s if both jobs ran at the
  // same time.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  // Each plan line is reported by its number, the command and "done", separated by tabs.
  EXPECT_NE(batch.out.find("1\tget-matched-control-region\tdone\n"), std::string::npos);
  EXPECT_NE(batch.out.find("2\tget-matched-control-region\tdone\n"), std::string::npos);
  const std::string log = ReadFile(scratch.path() + "commands.log");
  EXPECT_NE(log.find(" >> srun --job-name=korvan-"), std::string::npos) << log;
}

}  // namespace
}  // namespace korvan
