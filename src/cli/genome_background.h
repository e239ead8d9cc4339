#pragma once
// korvan-cli genome add-background DATABASE.kvs --order K --step S --window W:
// the genome's local Markov background built from its sequence folder and
// added to its description file.

#include <iosfwd>
#include <string>

namespace korvan::cli {

struct CliArguments;
class CliPlatform;

inline constexpr const char* kAddBackground = "add-background";

// ARGS' verb arguments start with kAddBackground. The project of WORKSPACE
// takes the new entry when it holds the database, and is saved. Returns the
// exit status.
int AddBackgroundVerb(const CliArguments& args, const std::string& workspace, CliPlatform& platform,
                      std::ostream& err);

}  // namespace korvan::cli
