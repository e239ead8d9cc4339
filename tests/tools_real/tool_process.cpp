/*
 * Starts a program as a child process and collects its exit status and everything it writes to
 * standard output. It also provides small helpers for tests: reading and writing whole files as
 * bytes, splitting report text into tab-separated rows, and naming fixtures under
 * KORVAN_TOOL_DATA. A ScratchFolder creates a unique temporary folder when constructed and deletes
 * it, with all its contents, when destroyed. Genome writes the two text files of a genome folder
 * into a scratch folder.
 */
#include "tool_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace korvan::tools::test {

// The argv pointers point into the strings of line, so line must stay alive until execv. Only
// standard output goes into the pipe; standard error stays on the test's own stream.
ToolRun RunProgram(const std::vector<std::string>& arguments, const std::string& program) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> line = {program};
  line.insert(line.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& argument : line) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // The child points its standard output at the pipe's write end, closes both original ends and
  // runs execv; if execv fails it exits with 127, which the caller sees as status 127.
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  ToolRun run;
  char chunk[4096];
  // The loop reaches end of file only once every write end is closed, which is why the parent
  // closes its own copy first. Reading everything before waitpid means a child with a lot of
  // output cannot block forever on a full pipe.
  for (ssize_t got; (got = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;) {
    run.output.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A normal exit gives its code; a signal gives 128 plus the signal number, so a child killed by
  // signal 9 reports 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// The tool name becomes the first argument passed to the default program, KORVAN_TOOLS.
ToolRun RunTool(const std::string& tool, const std::vector<std::string>& arguments) {
  std::vector<std::string> line = {tool};
  line.insert(line.end(), arguments.begin(), arguments.end());
  return RunProgram(line);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // If the file cannot be opened, the stream fails and the result is an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::filesystem::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::vector<std::vector<std::string>> Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Lines starting with '#' and empty lines are skipped; "a\t\tb" gives {"a", "", "b"}, and a
    // trailing tab adds no empty last field.
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, '\t')) fields.push_back(cell);
    rows.push_back(fields);
  }
  return rows;
}

std::string Fixture(const std::string& name) { return std::string(KORVAN_TOOL_DATA) + "/" + name; }

ScratchFolder::ScratchFolder() {
  // mkdtemp replaces the six X's in place, so the string's writable buffer is passed and then
  // reused as the path.
  std::string pattern = (std::filesystem::temp_directory_path() / "korvan-tools-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // Owner permissions are restored first so remove_all can enter folders a test made unreadable;
  // errors go to ignored so the destructor never throws.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::Files() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // Sorting keeps the result independent of the order in which the directory is listed.
  std::sort(names.begin(), names.end());
  return names;
}

void Genome(const ScratchFolder& folder, const std::string& list, const std::string& lengths) {
  WriteFile(folder / "chrlist.txt", list);
  WriteFile(folder / "chrlen.txt", lengths);
}

}  // namespace korvan::tools::test
