/*
 * Handles the genome sub-verbs that complete a description file. GenomeVerb looks the sub-verb up
 * by its first word and checks the number of words after the database against that sub-verb's
 * bounds. It then resolves the database and file paths, finds the installation, opens the
 * workspace, sets the runner, runs the sub-verb and saves. Bad words return 2; a failed step
 * returns 1.
 */
#include "genome_verb.h"

#include <map>
#include <ostream>
#include <vector>

#include "cli_arguments.h"
#include "cli_platform.h"
#include "cli_project.h"
#include "project/genome_completion.h"
#include "project/project.h"
#include "runner/current_folder.h"

namespace korvan::cli {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

constexpr const char* kGenomeUsage =
    "usage: genome add-annotation DATABASE.kvs refGene|refFlat FILE\n"
    "       genome add-conservation DATABASE.kvs NAME FILE...\n";

using SubVerb = bool (*)(CKorvanProject&, const std::string& toolFolder, const std::string& description,
                         const std::vector<std::string>& rest);

struct GenomeSubVerb {
  // Inclusive bounds on the words after DATABASE.kvs.
  std::size_t minRest, maxRest;  // arguments after DATABASE.kvs
  SubVerb run;
};

const std::map<std::string, GenomeSubVerb>& SubVerbs() {
  static const std::map<std::string, GenomeSubVerb> verbs = {
      {"add-annotation",
       {2, 2,
        [](CKorvanProject& project, const std::string& tools, const std::string& description,
           const std::vector<std::string>& rest) {
          // rest[0] is the table type and rest[1] the file.
          return AddGenomeAnnotation(project, tools, description, rest[0], rest[1]);
        }}},
      {"add-conservation",
       {2, SIZE_MAX,
        [](CKorvanProject& project, const std::string& tools, const std::string& description,
           const std::vector<std::string>& rest) {
          // rest[0] names the set and the remaining words are files; minRest of 2 ensures at least
          // one file.
          return AddGenomeConservation(project, tools, description, rest[0], {rest.begin() + 1, rest.end()});
        }}},
  };
  return verbs;
}

}  // namespace

int GenomeVerb(const CliArguments& args, const std::string& workspace, CliPlatform& platform, std::ostream& err) {
  const std::vector<std::string>& words = args.verbArguments;
  const auto found = words.empty() ? SubVerbs().end() : SubVerbs().find(words[0]);
  // The minimum is checked first, so size minus 2 cannot wrap. With add-annotation, four words
  // pass, while five give a rest of 3, above the maximum of 2.
  if (found == SubVerbs().end() || words.size() < 2 + found->second.minRest ||
      words.size() - 2 > found->second.maxRest) {
    err << "korvan-cli: " << kGenomeUsage;
    return kUsageError;
  }
  // Opening the workspace makes its folder current: resolve paths first.
  const std::string description = AbsoluteFromCurrentFolder(words[1]);
  std::vector<std::string> rest(words.begin() + 2, words.end());
  // The first is the table type or the set's name; files follow.
  for (std::size_t i = 1; i < rest.size(); ++i) rest[i] = AbsoluteFromCurrentFolder(rest[i]);
  const auto installation = FindInstallation(args, platform);
  if (!installation) return kFailed;
  CKorvanProject project(platform);
  OpenOrStart(project, workspace);
  platform.setRunner(installation->runner);
  // The workspace is saved only when the sub-verb succeeded.
  if (!found->second.run(project, installation->toolFolder, description, rest)) return kFailed;
  return project.SaveWorkspace(workspace) ? kDone : kFailed;
}

}  // namespace korvan::cli
