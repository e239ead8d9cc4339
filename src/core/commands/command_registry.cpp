/*
 * Builds every command family's factories into one list, and lets a caller get a command object by
 * menu id or by korvan-cli name. The list is built once, on first use. Each lookup then constructs
 * candidate commands in list order until one matches, so the order of the families decides which
 * command wins when two match.
 */
#include "commands/command_registry.h"

#include "commands/conversion/conversion_commands.h"
#include "commands/genome/genome_commands.h"
#include "commands/motif/gibbs_sampler.h"
#include "commands/motif/motif_commands.h"
#include "commands/sequencing/sequencing_commands.h"
#include "commands/tiling_signal/tiling_signal_commands.h"
#include "commands/tiling/tiling_commands.h"

namespace korvan {

const std::vector<CommandFactory>& CommandFactories() {
  // A function-local static, so the list is built on the first call only, and that first build is
  // thread-safe under C++11.
  static const std::vector<CommandFactory> factories = [] {
    std::vector<CommandFactory> all;
    // Each family's factories are appended in the order listed here, and both CreateCommand
    // overloads return the first match in that order.
    for (auto* family : {GenomeCommandFactories, ConversionCommandFactories, MotifCommandFactories,
                         GibbsCommandFactories, AlignmentCommandFactories, PeakCommandFactories,
                         TilingCommandFactories, TilingSignalCommandFactories}) {
      for (auto& factory : family()) all.push_back(std::move(factory));
    }
    return all;
  }();
  return factories;
}

std::unique_ptr<Command> CreateCommand(int id) {
  for (const auto& factory : CommandFactories()) {
    // A fresh command is constructed for every factory tried. A lookup by an id or name that
    // nothing has costs one construction per registered command, and then returns null.
    auto command = factory();
    if (command->id() == id) return command;
  }
  return nullptr;
}

std::unique_ptr<Command> CreateCommand(std::string_view cliName) {
  for (const auto& factory : CommandFactories()) {
    auto command = factory();
    // The menu text is converted again on every try. Two commands whose texts convert to the same
    // name resolve to the earlier one.
    if (CliNameOf(command->menuText()) == cliName) return command;
  }
  return nullptr;
}

std::string CliNameOf(std::string_view menuText) {
  std::string name;
  bool pendingDash = false;
  // Runs of characters other than ASCII letters and digits become a single dash, and only between
  // letters or digits. Example: "BAR -> TXT" gives "bar-txt", and "eland_result -> ALN" gives
  // "eland-result-aln". A leading run adds nothing because name is still empty, and a trailing run
  // leaves a dash pending that is never written.
  for (const char c : menuText) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) {
      pendingDash = !name.empty();
      continue;
    }
    if (pendingDash) name.push_back('-');
    pendingDash = false;
    // Lowercases ASCII capitals only; digits and lowercase letters pass through unchanged.
    name.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return name;
}

}  // namespace korvan
