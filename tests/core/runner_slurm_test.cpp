/*
 * Tests how a Slurm run is assembled and judged. SlurmLaunchOf turns the user's option string, a
 * job name, a folder and the tool's command line into srun arguments, plus a log line that
 * SplitCommandLine turns back into the same arguments. SlurmFailureIn scans a run's output lines
 * for errors that srun reports while exiting with status 0. Runner settings come from the
 * installation's and the user's key lists, the user's keys winning one by one. The user's settings
 * file is found through an environment lookup passed in by the caller.
 */
#include <gtest/gtest.h>

#include "install/installation_discovery.h"
#include "runner/command_line_split.h"
#include "runner/runner_settings.h"
#include "runner/slurm_job.h"
#include "scratch_folder.h"
#include "text/text.h"

namespace korvan {
namespace {

using testing::ScratchFolder;

// The order is always "srun", the split options, --job-name, --chdir, then the tool's split
// command. Quotes are removed and runs of blanks and tabs separate arguments.
TEST(RunnerSlurmTest, SrunArgumentsFromTheSettings) {
  struct Case {
    const char* name;
    std::string options;
    std::string folder;
    std::string tool;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"plain options", "--partition=short --cpus-per-task=2 --mem=8G --time=2:00:00", "/data/run",
       "/opt/korvan/bin/peaks -i a.bar",
       {"srun", "--partition=short", "--cpus-per-task=2", "--mem=8G", "--time=2:00:00",
        "--job-name=J", "--chdir=/data/run", "/opt/korvan/bin/peaks", "-i", "a.bar"}},
      {"quotes and blanks", "--comment=\"two words\"  \t--constraint=\"a|b\" \"--qos=x y\"", "/d",
       "t", {"srun", "--comment=two words", "--constraint=a|b", "--qos=x y", "--job-name=J", "--chdir=/d", "t"}},
      {"no options", "", "/d", "t x", {"srun", "--job-name=J", "--chdir=/d", "t", "x"}},
      {"folder and tool with blanks", "-p short", "/lab data/run 1",
       "\"/opt/Korvan Tools/bin/peaks\" -o \"/lab data/out.cod\"",
       {"srun", "-p", "short", "--job-name=J", "--chdir=/lab data/run 1",
        "/opt/Korvan Tools/bin/peaks", "-o", "/lab data/out.cod"}},
  };
  for (const Case& test : cases) {
    const SlurmLaunch launch = SlurmLaunchOf(test.options, "J", test.folder, test.tool);
    EXPECT_EQ(launch.arguments, test.expected) << test.name;
    // The log's line is what ran: it splits into the same arguments.
    EXPECT_EQ(SplitCommandLine(launch.commandLine), test.expected) << test.name;
    // The command line ends with a blank and the tool's line exactly as given, so the tool's own
    // quoting is kept in the log.
    const std::string tail = " " + test.tool;
    EXPECT_EQ(launch.commandLine.substr(launch.commandLine.size() - tail.size()), tail)
        << "the tool line as written";
  }
}

TEST(RunnerSlurmTest, FailuresSrunReportsWithExitStatusZero) {
  struct Case {
    std::vector<std::string> output;
    bool failed;
  };
  // Only whole lines starting with an srun or slurmstepd error count as failures. Text that
  // mentions "srun: error:" later in a line does not, nor do srun's queueing notes or empty
  // output.
  const std::vector<Case> cases = {
      {{"tool output", "srun: error: task 0 launch failed: Slurmd could not connect IO"}, true},
      {{"slurmstepd-vm: error: couldn't chdir to `/lab/run': No such file or directory: going to "
        "/tmp instead",
        "tool output"},
       true},
      {{"srun: error: Unable to create step for job 12: Job/step already completing or completed"},
       true},
      {{"srun: job 12 queued and waiting for resources", "srun: job 12 has been allocated resources",
        "done"},
       false},
      {{"a tool that mentions srun: error: in passing"}, false},
      {{}, false},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(SlurmFailureIn(test.output).has_value(), test.failed)
        << (test.output.empty() ? "" : test.output.front());
  }
}

TEST(RunnerSlurmTest, JobNamesDifferBetweenRuns) {
  const std::string first = NewSlurmJobName();
  EXPECT_TRUE(StartsWith(first, "korvan-"));
  // Two calls give different names, both starting "korvan-".
  EXPECT_NE(first, NewSlurmJobName());
}

TEST(RunnerSlurmTest, TheUsersSettingsOverrideTheInstallationsKeyByKey) {
  struct Case {
    std::vector<std::string> installation;
    std::vector<std::string> user;
    RunnerKind kind;
    std::string options;
    bool problem;
  };
  // The user's Runner wins while the installation's SlurmOptions stay, and "Slurm" is read like
  // "slurm". An unknown runner falls back to Local with a problem text.
  const std::vector<Case> cases = {
      {{}, {}, RunnerKind::Local, "", false},
      {{"Runner=slurm", "SlurmOptions=-p short"}, {}, RunnerKind::Slurm, "-p short", false},
      {{"Runner=slurm", "SlurmOptions=-p short"}, {"Runner=local"}, RunnerKind::Local, "-p short", false},
      {{"Runner=local"}, {"Runner=Slurm", "SlurmOptions=--mem=8G"}, RunnerKind::Slurm, "--mem=8G", false},
      {{"Runner=pbs"}, {}, RunnerKind::Local, "", true},
  };
  for (const Case& test : cases) {
    const RunnerSettings settings = ReadRunnerSettings(test.installation, test.user);
    EXPECT_EQ(settings.kind, test.kind);
    EXPECT_EQ(settings.slurmOptions, test.options);
    EXPECT_EQ(!settings.problem.empty(), test.problem);
  }
}

TEST(RunnerSlurmTest, TheUsersOwnSettingsFileOverridesTheInstallation) {
  ScratchFolder scratch;
  scratch.Folder("config/korvan");
  scratch.Write("config/korvan/Korvan.ini", "Runner=slurm\n");
  const std::string config = scratch.path() + "config";
  Installation installation;
  ApplyRunnerSettings(installation, {"Runner=local", "SlurmOptions=-p a"},
                      [&](const std::string& name) -> std::optional<std::string> {
                        if (name == "XDG_CONFIG_HOME") return config;
                        return std::nullopt;
                      });
  EXPECT_EQ(installation.runner.kind, RunnerKind::Slurm);
  EXPECT_EQ(installation.runner.slurmOptions, "-p a");
  // Without XDG_CONFIG_HOME, the file lies under HOME's .config folder.
  EXPECT_EQ(UserSettingsFile([](const std::string& name) -> std::optional<std::string> {
              if (name == "HOME") return "/home/ann";
              return std::nullopt;
            }),
            "/home/ann/.config/korvan/Korvan.ini");
}

}  // namespace
}  // namespace korvan
