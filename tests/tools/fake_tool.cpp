// The recording fake tool: stands in for the external analysis tools in
// tests. Install it (symlink or copy) into a tool folder under each tool's
// name; it learns its folder and name from argv[0] (a relative argv[0]
// counts from the folder it runs in).
//
// Every call appends one record to its log (format: fake_tool_record_format.h)
// holding its name, argv[0] as given, its working folder and each argument;
// then it creates the output files named on its command line, prints the
// configured lines and exits with the configured status.
//
// Behaviour comes from "fake_tool.conf" in its folder, "key=value" lines
// ('#' starts a comment line). A key written "NAME.key" applies only when
// the tool runs as NAME and then replaces the plain key. Values understand
// the escapes \\ \t \n \r.
//   log=PATH            record file; default fake_tool.log in its folder,
//                       a relative path is taken from its folder
//   exit=N              exit status of every call (default 0)
//   fail_call=N         the Nth call (counted over all tools of the folder,
//   fail_exit=N           from 1, in fake_tool.count) exits with fail_exit
//                       (default 1) instead
//   outputs=-o,-out     options whose next argument is a file to create
//   output_extensions=.cod,.bed
//                       every argument ending with one of these is created
//   companions=_F.bar,_R.bar
//                       beside every output above, files named by it and
//                       each of these suffixes are created too
//   create=PATH         one more file to create, as a tool that reads its
//                       outputs from an argument file does; repeat the key
//   stdout=TEXT         one line for standard output; repeat the key for
//   stderr=TEXT           more lines, printed in order
//   stdout_last=TEXT    lines for standard output after those of stderr
//   wait_for=PATH       after printing, wait until this file exists (at most
//                       a minute) before exiting; a relative path is taken
//                       from its folder. Keeps a run going while a test acts.
//   stdout_bytes=N      then N more bytes of standard output, in lines of
//                       80 bytes, written as fast as the system takes them
//   close_streams=1     then closes standard output and error
//   remove_folder=PATH  then removes the folder and everything in it
//   sleep_ms=N          then sleeps N milliseconds
//   signal=N            then ends by raising signal N instead of exiting
// An output file holds "NAME output\n".

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "fake_tool_record_format.h"

namespace {

using Settings = std::multimap<std::string, std::string>;

struct Identity {
  std::string folder;  // with a final '/'
  std::string name;
};

Identity IdentityOf(const std::string& argv0) {
  const auto slash = argv0.rfind('/');
  if (slash == std::string::npos) return {"./", argv0};
  return {argv0.substr(0, slash + 1), argv0.substr(slash + 1)};
}

// Plain keys, overridden key by key by the tool's own "NAME." keys.
Settings ReadSettings(const Identity& self) {
  Settings general;
  Settings own;
  std::ifstream in(self.folder + "fake_tool.conf");
  std::string line;
  const std::string prefix = self.name + ".";
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto equals = line.find('=');
    if (line.empty() || line.front() == '#' || equals == std::string::npos) continue;
    std::string key = line.substr(0, equals);
    std::string value = korvan::fake_tool::Unescape(line.substr(equals + 1));
    if (key.rfind(prefix, 0) == 0) {
      own.emplace(key.substr(prefix.size()), value);
    } else if (key.find('.') == std::string::npos) {
      general.emplace(key, value);
    }
  }
  Settings merged = own;
  for (const auto& [key, value] : general) {
    if (own.count(key) == 0) merged.emplace(key, value);
  }
  return merged;
}

std::string Setting(const Settings& settings, const std::string& key, const std::string& fallback) {
  const auto found = settings.find(key);
  return found == settings.end() ? fallback : found->second;
}

std::vector<std::string> List(const std::string& text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma - start);
    if (!item.empty()) items.push_back(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

void AppendRecord(const std::string& path, const std::vector<std::string>& fields) {
  const std::string record = korvan::fake_tool::FormatRecord(fields);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
  if (fd < 0) return;
  // One write per record, so concurrent calls never interleave a line.
  [[maybe_unused]] const ssize_t written = write(fd, record.data(), record.size());
  close(fd);
}

// This call's number among all calls made from the folder, from 1.
int NextCallNumber(const std::string& folder) {
  const std::string path = folder + "fake_tool.count";
  int count = 0;
  if (std::FILE* in = std::fopen(path.c_str(), "r")) {
    if (std::fscanf(in, "%d", &count) != 1) count = 0;
    std::fclose(in);
  }
  ++count;
  if (std::FILE* out = std::fopen(path.c_str(), "w")) {
    std::fprintf(out, "%d\n", count);
    std::fclose(out);
  }
  return count;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::vector<std::string> OutputsNamed(const Settings& settings,
                                      const std::vector<std::string>& arguments) {
  const std::vector<std::string> options = List(Setting(settings, "outputs", ""));
  const std::vector<std::string> extensions = List(Setting(settings, "output_extensions", ""));
  std::vector<std::string> outputs;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    for (const std::string& option : options) {
      if (arguments[i] == option && i + 1 < arguments.size()) outputs.push_back(arguments[i + 1]);
    }
    for (const std::string& extension : extensions) {
      if (EndsWith(arguments[i], extension)) outputs.push_back(arguments[i]);
    }
  }
  return outputs;
}

void WaitForFile(const Identity& self, std::string path) {
  if (path.empty()) return;
  if (path.front() != '/') path = self.folder + path;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void PrintLines(const Settings& settings, const std::string& key, std::FILE* stream) {
  const auto [first, last] = settings.equal_range(key);
  for (auto it = first; it != last; ++it) std::fprintf(stream, "%s\n", it->second.c_str());
  std::fflush(stream);
}

void WriteBytes(long long count) {
  std::string block;
  while (block.size() < (1 << 20)) block += std::string(79, 'x') + '\n';
  while (count > 0) {
    const auto size = static_cast<std::size_t>(std::min<long long>(count, block.size()));
    const ssize_t written = write(STDOUT_FILENO, block.data(), size);
    if (written <= 0) return;
    count -= written;
  }
}

// The misbehaviours a test can ask for, in the order they are listed above.
void Misbehave(const Settings& settings) {
  WriteBytes(std::atoll(Setting(settings, "stdout_bytes", "0").c_str()));
  if (Setting(settings, "close_streams", "") == "1") {
    close(STDOUT_FILENO);
    close(STDERR_FILENO);
  }
  const std::string folder = Setting(settings, "remove_folder", "");
  if (!folder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::this_thread::sleep_for(
      std::chrono::milliseconds(std::atoi(Setting(settings, "sleep_ms", "0").c_str())));
  if (const int signal = std::atoi(Setting(settings, "signal", "0").c_str()); signal > 0) {
    raise(signal);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string argv0 = argc > 0 ? argv[0] : "fake_tool";
  const Identity self = IdentityOf(argv0);
  const Settings settings = ReadSettings(self);

  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  char cwd[4096];
  const std::string folder = getcwd(cwd, sizeof cwd) != nullptr ? cwd : "";

  std::vector<std::string> fields = {self.name, argv0, folder};
  fields.insert(fields.end(), arguments.begin(), arguments.end());
  std::string log = Setting(settings, "log", "");
  if (log.empty()) log = "fake_tool.log";
  if (log.front() != '/') log = self.folder + log;
  AppendRecord(log, fields);

  std::vector<std::string> outputs = OutputsNamed(settings, arguments);
  const std::size_t named = outputs.size();
  for (const std::string& suffix : List(Setting(settings, "companions", ""))) {
    for (std::size_t i = 0; i < named; ++i) outputs.push_back(outputs[i] + suffix);
  }
  const auto [firstCreated, lastCreated] = settings.equal_range("create");
  for (auto it = firstCreated; it != lastCreated; ++it) outputs.push_back(it->second);
  for (const std::string& output : outputs) {
    std::ofstream(output, std::ios::binary) << self.name << " output\n";
  }
  PrintLines(settings, "stdout", stdout);
  PrintLines(settings, "stderr", stderr);
  PrintLines(settings, "stdout_last", stdout);
  WaitForFile(self, Setting(settings, "wait_for", ""));
  Misbehave(settings);

  const int call = NextCallNumber(self.folder);
  const int failCall = std::atoi(Setting(settings, "fail_call", "0").c_str());
  if (failCall > 0 && call == failCall)
    return std::atoi(Setting(settings, "fail_exit", "1").c_str());
  return std::atoi(Setting(settings, "exit", "0").c_str());
}
