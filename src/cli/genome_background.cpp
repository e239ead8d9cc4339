/*
 * Handles "genome add-background". It checks the words strictly, with exactly three option-value
 * pairs in any order, and returns 2 on any mismatch. It then resolves the database path, finds the
 * installation, opens the workspace, sets the runner, adds the background and saves, with each
 * failure returning 1.
 */
#include "genome_background.h"

#include <charconv>
#include <map>
#include <ostream>
#include <vector>

#include "cli_arguments.h"
#include "cli_platform.h"
#include "cli_project.h"
#include "project/genome_background.h"
#include "project/project.h"
#include "runner/current_folder.h"

namespace korvan::cli {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

constexpr const char* kBackgroundUsage =
    "usage: genome add-background DATABASE.kvs --order K --step S --window W\n";

// The whole text must parse: "12x" and "" are refused. Negative numbers parse here and are refused
// by the caller.
bool ReadNumber(const std::string& text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int AddBackgroundVerb(const CliArguments& args, const std::string& workspace, CliPlatform& platform,
                      std::ostream& err) {
  const std::vector<std::string>& words = args.verbArguments;
  // -1 marks an option not yet given.
  std::map<std::string, int> values = {{"--order", -1}, {"--step", -1}, {"--window", -1}};
  // Eight words: add-background, the database, and three option-value pairs.
  bool valid = words.size() == 8;
  // The pairs sit at indices 2, 4 and 6. "--step 5 --order 3 --window 100" passes, while "--order
  // 3 --order 4" fails because the second --order finds 3 already set.
  for (std::size_t i = 2; valid && i + 1 < words.size(); i += 2) {
    const auto option = values.find(words[i]);
    valid = option != values.end() && option->second == -1 && ReadNumber(words[i + 1], option->second) &&
            option->second >= 0;
  }
  if (!valid) {
    err << "korvan-cli: " << kBackgroundUsage;
    return kUsageError;
  }
  // Opening the workspace makes its folder current: resolve the path first.
  const std::string description = AbsoluteFromCurrentFolder(words[1]);
  const auto installation = FindInstallation(args, platform);
  if (!installation) return kFailed;
  CKorvanProject project(platform);
  OpenOrStart(project, workspace);
  platform.setRunner(installation->runner);
  // All three values are set by now: eight words with each option used once leave no option at -1.
  if (!AddGenomeBackground(project, installation->toolFolder, description, values["--order"], values["--step"],
                           values["--window"])) {
    return kFailed;
  }
  // The workspace is saved only after the background was added.
  return project.SaveWorkspace(workspace) ? kDone : kFailed;
}

}  // namespace korvan::cli
