#pragma once
// Running a tool as a Slurm job: srun with the installation's options, the
// job named so that it can be found and cancelled, the tool's folder and
// its arguments unchanged. srun reports some failures only on standard
// error and still exits 0; they are read from the captured output.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "runner/watched_process.h"

namespace korvan {

inline constexpr const char* kSrunProgram = "srun";
inline constexpr const char* kOnThisComputer = "on this computer";
inline constexpr const char* kOnSlurm = "on Slurm";
inline constexpr const char* kOnSlurmJob = "on Slurm, job %s";
// The first line of the error box of a run srun reported as failed
// although it exited 0; srun's line follows.
inline constexpr const char* kSlurmRunFailed = "The command failed on Slurm: %s";
inline constexpr const char* kSlurmFolderMissing =
    "The working folder %s does not exist; a Slurm job needs its folder on storage the "
    "cluster's nodes share.";
inline constexpr const char* kSlurmFolderUnnamed =
    "The current folder has been removed; a Slurm job needs its folder on storage the "
    "cluster's nodes share.";
// A run srun failed without an exit status of its own counts as this.
inline constexpr int kSlurmFailedStatus = 1;

// "korvan-HOST-PID-N": unique among the runs of every workbench sharing a
// cluster, so cancelling by name ends this run's job alone.
std::string NewSlurmJobName();

struct SlurmLaunch {
  std::vector<std::string> arguments;  // srun, the options, the tool's arguments
  std::string commandLine;             // the same as the log records it
};

// srun, the options split as a tool line is, --job-name, --chdir=FOLDER and
// the tool line's own arguments. The command line keeps the options and the
// tool line as written, so that it splits into exactly those arguments.
SlurmLaunch SlurmLaunchOf(const std::string& options, const std::string& jobName,
                          const std::string& folder, const std::string& toolLine);

// The line of srun or its step daemon saying that the tool did not run as
// asked although srun exited 0: a launch failure, a lost step, a working
// folder the node does not have (it runs the tool in /tmp instead).
std::optional<std::string> SlurmFailureIn(const std::vector<std::string>& output);

// The job while its srun runs: its id once squeue lists it, and scancel.
class SlurmJob : public RemoteRun {
 public:
  explicit SlurmJob(std::string name) : name_(std::move(name)) {}
  std::optional<std::string> NewPlace() override;
  void Cancel() override;
  const std::string& id() const { return id_; }

 private:
  std::string name_;
  std::string id_;
  std::chrono::steady_clock::time_point nextAsk_{};
};

}  // namespace korvan
