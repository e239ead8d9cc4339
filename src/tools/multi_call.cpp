/*
 * Dispatches a command line to one registered tool, found either by the name the program was
 * started under (a link) or by the first argument, and otherwise answers --list and --help or
 * prints the program usage. RunTool parses the arguments against the tool's syntax, runs it, and
 * turns every exception into a message on stdout with exit status 1, or 2 for a usage error.
 * RemoveOutputsOnCancel is installed before any tool starts, so a cancel during the run removes
 * temporary outputs.
 */
#include "multi_call.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "formats/format_error.h"
#include "output_file.h"
#include "registry.h"

namespace korvan::tools {

namespace {

constexpr const char* kProgram = "korvan-tools";
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr const char* kProgramUsage =
    "usage: korvan-tools NAME [OPTIONS...] | korvan-tools --list | korvan-tools NAME --help";

// Pads each name to the longest one so that the summaries line up in one column.
void List() {
  std::size_t width = 0;
  for (const auto& tool : AllTools()) width = std::max(width, tool.name.size());
  for (const auto& tool : AllTools()) {
    std::string name = tool.name;
    name.resize(width, ' ');
    Say(name + "  " + tool.summary);
  }
}

int RunTool(const Tool& tool, const std::vector<std::string>& arguments) {
  // Help is answered only when it is the sole argument; next to other arguments, "--help" reaches
  // the parser and is refused as an unknown option.
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::fputs((tool.name + ": " + tool.summary + "\n" + OptionHelp(tool.name, tool.syntax)).c_str(), stdout);
    return kDone;
  }
  try {
    tool.run(ParseOptions(tool.syntax, arguments));
    return kDone;
  } catch (const UsageError& error) {
    Say(tool.name + ": " + error.what());
    Say(UsageLine(tool.name, tool.syntax));
    return kUsage;
  } catch (const formats::FormatError& error) {
    Say(tool.name + ": " + error.what());
  } catch (const std::bad_alloc&) {
    Say(tool.name + ": out of memory");
  } catch (const std::exception& error) {
    Say(tool.name + ": " + error.what());
  }
  return kFailed;
}

}  // namespace

// Flushed after every line, so a line already said is not lost when a signal ends the program.
void Say(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int RunMultiCall(int argc, char** argv) {
  RemoveOutputsOnCancel();
  std::string called = argc > 0 ? argv[0] : kProgram;
  // With no slash, rfind gives npos and npos + 1 wraps to 0, keeping the whole name;
  // "/opt/bin/sitescan_word_fa" becomes "sitescan_word_fa".
  called = called.substr(called.rfind('/') + 1);
  // std::min(argc, 1) skips the program name and still works when argc is 0.
  std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
  if (const Tool* tool = FindTool(called)) return RunTool(*tool, arguments);

  if (arguments.empty()) {
    Say(kProgramUsage);
    return kUsage;
  }
  const std::string first = arguments.front();
  arguments.erase(arguments.begin());
  if (first == "--list") {
    List();
    return kDone;
  }
  if (first == "--help" || first == "-h") {
    Say(kProgramUsage);
    Say("Runs the analysis tool NAME; --list shows every tool.");
    return kDone;
  }
  if (const Tool* tool = FindTool(first)) return RunTool(*tool, arguments);
  Say(std::string(kProgram) + ": no tool is called \"" + first + "\" (--list shows them)");
  Say(kProgramUsage);
  return kUsage;
}

}  // namespace korvan::tools
