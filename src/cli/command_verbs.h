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
struct RunReport;

int CommandsVerb(std::ostream& out, bool json);
int HelpVerb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool json);
// Fills the command's form as its dialog opens, applies KEY=VALUE, checks,
// runs. 0 done; 1 refused, a check failed or the tool failed; 2 usage.
// The report, when given, gets the command, the form's values and the
// status; what was opened the platform reports itself.
int RunVerb(const std::vector<std::string>& args, CKorvanProject& project,
            const Installation& installation, CliPlatform& platform, std::ostream& err,
            RunReport* report = nullptr);

}  // namespace korvan::cli
