#pragma once
#include <optional>
#include <string>
#include <vector>

namespace korvan::cli {

struct CliArguments {
  std::optional<std::string> installFolder;
  std::optional<std::string> currentItem;
  bool answerYes = false;
  bool json = false;  // answers as one JSON document on standard output
  std::string workspace;
  std::string verb;
  std::vector<std::string> verbArguments;
  bool help = false;
};

extern const char* const kUsage;

// Nothing, with the reason in error, for a usage error.
std::optional<CliArguments> ParseArguments(const std::vector<std::string>& argv,
                                           std::string& error);

}  // namespace korvan::cli
