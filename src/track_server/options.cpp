/*
 * Turns command-line arguments into Options. parse_options walks them in order: "-h" or "--help"
 * sets a flag and goes on, "--port" and "--sessions" take the next argument as their value, and
 * the first unknown option, missing value or bad value ends parsing with an error text. A repeated
 * option keeps its last value.
 */
#include "options.h"

#include <charconv>

namespace track_server {

namespace {

std::optional<int> parse_port(const std::string& text) {
  int value = -1;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be digits: "80x" leaves ptr before end, "+80" fails since from_chars takes
  // no plus sign, and "-1" parses but is below 0.
  if (ec != std::errc() || ptr != end || value < 0 || value > 65535) return std::nullopt;
  return value;
}

}  // namespace

ParsedOptions parse_options(const std::vector<std::string>& args) {
  Options opts;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") {
      opts.show_help = true;
      continue;
    }
    if (arg != "--port" && arg != "--sessions") return {std::nullopt, "unknown option: " + arg};
    if (i + 1 >= args.size()) return {std::nullopt, arg + " needs a value"};
    // The value is consumed here, so "--port --sessions" takes "--sessions" as the port and fails
    // as not a number.
    const std::string& value = args[++i];
    if (arg == "--port") {
      auto port = parse_port(value);
      if (!port) return {std::nullopt, "--port needs a number from 0 to 65535, not: " + value};
      opts.port = *port;
    } else {
      if (value.empty()) return {std::nullopt, "--sessions needs a folder"};
      opts.sessions_dir = value;
    }
  }
  return {opts, {}};
}

std::string usage_text() {
  return "usage: track_server [--port N] [--sessions DIR]\n"
         "\n"
         "Shows Korvan browser session files over HTTP on 127.0.0.1.\n"
         "  --port N        port to listen on (default 32123; 0 picks a free port)\n"
         "  --sessions DIR  folder of the session files (default wwwroot/sessions)\n"
         "  -h, --help      show this text\n";
}

}  // namespace track_server
