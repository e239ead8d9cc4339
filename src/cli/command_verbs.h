#pragma once
// korvan-cli's analysis-command verbs: listing, describing and running.

#include <iosfwd>
#include <string>
#include <vector>

namespace korvan {
class CKorvanProject;
struct Installation;
}

namespace korvan::cli {

class CliPlatform;

int CommandsVerb(std::ostream& out);
int HelpVerb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// Fills the command's form as its dialog opens, applies KEY=VALUE, checks,
// runs. 0 done; 1 refused, a check failed or the tool failed; 2 usage.
int RunVerb(const std::vector<std::string>& args, CKorvanProject& project,
            const Installation& installation, CliPlatform& platform, std::ostream& err);

}  // namespace korvan::cli
