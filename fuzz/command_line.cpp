// The command-line splitter against QuotePath: the input is a list of
// arguments separated by NUL bytes; quoting each and splitting the joined
// line must give the list back.
//
// The domain is what a tool can receive: an argument holds no NUL (the
// program's argument vector cannot carry one) and is not empty (QuotePath
// quotes paths, and an empty path leaves its place on the line empty), so
// empty pieces are dropped.

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "paths/paths.h"
#include "runner/command_line_split.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments;
  for (auto& piece : korvan_fuzz::SplitAt(korvan_fuzz::AsText(data, size), '\0')) {
    if (!piece.empty()) arguments.push_back(std::move(piece));
  }
  std::string line;
  for (const auto& argument : arguments) {
    if (!line.empty()) line += ' ';
    line += korvan::QuotePath(argument);
  }
  FUZZ_CHECK(korvan::SplitCommandLine(line) == arguments);
  return 0;
}
