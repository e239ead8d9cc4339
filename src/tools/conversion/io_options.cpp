/*
 * Builds the required -i and -o option specs shared by converters, worded from WHAT.
 */
#include "conversion/conversion_tools.h"

namespace korvan::tools {

OptionSpec InputOption(const std::string& what) { return {"i", "FILE", "the " + what + " to read", true}; }

OptionSpec OutputOption(const std::string& what) {
  return {"o", "FILE", "the " + what + " to write", true};
}

}  // namespace korvan::tools
