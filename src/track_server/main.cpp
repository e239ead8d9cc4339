/*
 * Parses the command line; a bad one prints the error and the usage text and exits 2, help prints
 * the usage and exits 0, anything else runs the server.
 */
#include <iostream>
#include <string>
#include <vector>

#include "launch.h"
#include "options.h"

int main(int argc, char** argv) {
  using namespace track_server;
  ParsedOptions parsed = parse_options(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    std::cerr << "track_server: " << parsed.error << "\n" << usage_text();
    return 2;
  }
  if (parsed.options->show_help) {
    std::cout << usage_text();
    return 0;
  }
  return run_server(*parsed.options, std::cout, std::cerr);
}
