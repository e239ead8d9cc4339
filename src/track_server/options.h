#pragma once

#include <optional>
#include <string>
#include <vector>

namespace track_server {

inline constexpr int kDefaultPort = 32123;

struct Options {
  int port = kDefaultPort;  // 0 asks the system for a free port (tests)
  std::string sessions_dir = "wwwroot/sessions";
  bool show_help = false;
};

struct ParsedOptions {
  std::optional<Options> options;  // empty when the command line is wrong
  std::string error;
};

ParsedOptions parse_options(const std::vector<std::string>& args);
std::string usage_text();

}  // namespace track_server
