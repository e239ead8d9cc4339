#pragma once
// Installing the recording fake tool into a test's tool folder and reading
// back what it recorded.

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "../tools/fake_tool_record_format.h"

namespace korvan::testing {

struct FakeToolCall {
  std::string tool;    // the name it ran under
  std::string argv0;   // argv[0] exactly as the runner passed it
  std::string folder;  // its working folder
  std::vector<std::string> arguments;
};

// Links the fake tool into the folder (which ends with '/') under the name;
// false when the link cannot be made.
inline bool InstallFakeTool(const std::string& folder, const std::string& name) {
  return symlink(KORVAN_FAKE_TOOL, (folder + name).c_str()) == 0;
}

// Writes the folder's fake_tool.conf.
inline void WriteFakeToolConf(const std::string& folder, const std::string& content) {
  std::ofstream(folder + "fake_tool.conf", std::ios::binary) << content;
}

// Every call recorded in the log, in order; none when there is no log.
inline std::vector<FakeToolCall> ReadFakeToolCalls(const std::string& logPath) {
  std::vector<FakeToolCall> calls;
  std::ifstream in(logPath, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields = fake_tool::ParseRecord(line);
    if (fields.size() < 3) continue;
    calls.push_back({fields[0], fields[1], fields[2],
                     std::vector<std::string>(fields.begin() + 3, fields.end())});
  }
  return calls;
}

}  // namespace korvan::testing
