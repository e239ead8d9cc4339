// A cancelled run leaves neither its output nor its temporary file. The
// input is a pipe the test keeps open, so the tool is caught halfway: its
// temporary output exists and it waits for more input when the signal
// comes.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tool_process.h"

namespace korvan::tools::test {
namespace {

bool HasTemporaryOutput(const ScratchFolder& folder) {
  for (const auto& name : folder.Files()) {
    if (name.rfind(".out.fa.", 0) == 0) return true;
  }
  return false;
}

class CancelledRun : public ::testing::TestWithParam<int> {};

TEST_P(CancelledRun, LeavesNoOutputAndNoTemporaryFile) {
  ScratchFolder folder;
  const std::string input = folder / "in.fa";
  const std::string output = folder / "out.fa";
  ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::execl(KORVAN_TOOLS, KORVAN_TOOLS, "fa_hardmask", "-i", input.c_str(), "-o", output.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const int pipe = ::open(input.c_str(), O_WRONLY);
  ASSERT_GE(pipe, 0);
  // More than one read buffer, so the tool starts writing, then waits.
  std::string text = ">chr1\n";
  while (text.size() < (std::size_t{3} << 20)) text += "acgtACGTacgtACGTacgtACGTacgtACGTacgtACGTacgtACGTacgtACGTacgt\n";
  ASSERT_EQ(::write(pipe, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!HasTemporaryOutput(folder) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(HasTemporaryOutput(folder));

  ::kill(child, GetParam());
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipe);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << status;
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"in.fa"});
}

INSTANTIATE_TEST_SUITE_P(Signals, CancelledRun, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "term" : "interrupt"; });

}  // namespace
}  // namespace korvan::tools::test
