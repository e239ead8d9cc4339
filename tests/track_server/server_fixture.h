#pragma once
// A track_server program started on a free port with a fresh sessions
// folder, and helpers to write session files for it.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "server_process.h"

namespace track_server_test {

namespace fs = std::filesystem;

fs::path make_temp_dir();
void write_file(const fs::path& path, const std::string& content);
std::string crlf(const std::vector<std::string>& lines);
// A genome session of region chr1:1-1000 with the given lines per track.
std::string genome_session(const std::vector<std::vector<std::string>>& tracks);

struct Running {
  std::unique_ptr<ServerProcess> process;
  int port = 0;
};

// Starts a server on a free port and polls it until it answers.
Running start_server(std::vector<std::string> args, const fs::path& cwd = {});

class TrackServerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  httplib::Result get(const std::string& target);
  void expect_serving();
  void write_session(const std::string& name, const std::string& content);

  fs::path root_;
  fs::path sessions_;
  Running server_;
};

}  // namespace track_server_test
