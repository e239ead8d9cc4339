/*
 * Runs a helper program with its standard output and error sent to a private temporary file, polls
 * until it exits or a deadline passes, and then reads the whole file back as the answer. The
 * AnswerFile lives for the whole run, so the file is removed whenever AskProgram returns.
 * FoundOnPath checks each PATH entry for an executable file.
 */
#include "runner/program_answer.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "runner/process_start.h"

namespace korvan {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(5);

// A private file for the answer, removed again when it goes.
class AnswerFile {
 public:
  AnswerFile() {
    const char* folder = std::getenv("TMPDIR");
    path_ = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
            "/korvan-answer-XXXXXX";
    // mkstemp fills in the XXXXXX in place. The descriptor is closed because StartProcess reopens
    // the file by its path and truncates it. On failure the path is cleared, so AskProgram gives
    // up and the destructor removes nothing.
    const int fd = mkstemp(path_.data());
    if (fd < 0) {
      path_.clear();
    } else {
      close(fd);
    }
  }
  ~AnswerFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  AnswerFile(const AnswerFile&) = delete;
  AnswerFile& operator=(const AnswerFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

std::optional<ProgramAnswer> AskProgram(const std::vector<std::string>& arguments,
                                        std::chrono::milliseconds patience) {
  AnswerFile file;
  if (file.path().empty()) return std::nullopt;
  ProcessRequest request;
  request.arguments = arguments;
  request.stdoutPath = file.path();
  const StartedProcess started = StartProcess(request);
  if (!started.error.empty()) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  std::optional<int> status;
  while (!(status = ExitStatusIfEnded(started.pid))) {
    if (std::chrono::steady_clock::now() >= deadline) {
      // After the kill, the child is waited for so that no ended process is left unreaped.
      kill(started.pid, SIGKILL);
      WaitForExit(started.pid);
      return std::nullopt;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  std::ifstream in(file.path(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return ProgramAnswer{*status, text.str()};
}

bool FoundOnPath(const std::string& program) {
  if (program.empty() || program.find('/') != std::string::npos) return false;
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // An empty PATH entry stands for the current folder, as shells read it.
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace korvan
