/*
 * Splits a command line into arguments in one left-to-right pass. It tracks whether a quoted part
 * is open and whether the current argument has started, so that "" on its own still yields an
 * empty argument.
 */
#include "runner/command_line_split.h"

namespace korvan {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> arguments;
  std::string current;
  bool inArgument = false;  // an empty quoted pair is still an argument
  bool inQuotes = false;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '\\') {
      std::size_t run = 0;
      while (i + run < line.size() && line[i + run] == '\\') ++run;
      inArgument = true;
      i += run;
      // A run of two backslashes before a quote keeps one backslash and lets the quote toggle. A
      // run of three keeps one backslash plus a literal quote, and that quote is consumed.
      if (i < line.size() && line[i] == '"') {
        current.append(run / 2, '\\');
        if (run % 2 == 1) {
          current += '"';
          ++i;
        }
      } else {
        current.append(run, '\\');
      }
      continue;
    }
    if (c == '"') {
      inArgument = true;
      if (inQuotes && i + 1 < line.size() && line[i + 1] == '"') {
        current += '"';
        i += 2;
      } else {
        inQuotes = !inQuotes;
        ++i;
      }
      continue;
    }
    if (!inQuotes && IsSeparator(c)) {
      if (inArgument) arguments.push_back(std::move(current));
      current.clear();
      inArgument = false;
      ++i;
      continue;
    }
    current += c;
    inArgument = true;
    ++i;
  }
  if (inArgument) arguments.push_back(std::move(current));
  return arguments;
}

}  // namespace korvan
