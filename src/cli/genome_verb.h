#pragma once
// korvan-cli genome: completing a genome database description file.
//   genome add-annotation DATABASE.kvs refGene|refFlat FILE
//   genome add-conservation DATABASE.kvs NAME FILE...

#include <iosfwd>
#include <string>

namespace korvan::cli {

struct CliArguments;
class CliPlatform;

// Runs the sub-verb; the project of WORKSPACE takes the new entries when
// it holds the database, and is saved. Returns the exit status.
int GenomeVerb(const CliArguments& args, const std::string& workspace, CliPlatform& platform, std::ostream& err);

}  // namespace korvan::cli
