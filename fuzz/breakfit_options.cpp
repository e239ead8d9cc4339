// breakfit's option parser: the input is the argument vector, NUL-separated,
// and a command line it accepts names its outputs.

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "options.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The pieces become arguments after a program name, so argc includes that name and argv ends
  // with a null pointer, as a real argument vector does.
  std::vector<std::string> arguments = korvan_fuzz::SplitAt(korvan_fuzz::AsText(data, size), '\0');
  arguments.insert(arguments.begin(), "breakfit");
  std::vector<const char*> argv;
  for (const auto& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);

  breakfit::Settings settings;
  const auto result =
      breakfit::parseCommandLine(static_cast<int>(arguments.size()), argv.data(), settings);
  // Only a command line the parser accepts for running goes on to the naming code; any other
  // result ends this input.
  if (result != breakfit::ParseResult::Run) return 0;
  const auto alignments = settings.alignmentList();
  if (!alignments.empty()) breakfit::baseName(alignments.front());
  // Directions 0 and 1 are each named only when the settings run that direction.
  for (int direction = 0; direction < 2; ++direction) {
    if (settings.runsDirection(direction)) breakfit::directionOutputs(settings, direction);
  }
  breakfit::summaryName(settings);
  return 0;
}
