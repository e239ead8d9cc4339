#pragma once
// The step before the module tools: soft-masked repeats (a, c, g, t) become
// N so that they cannot make up modules.

#include <string>

#include "commands/command.h"

namespace korvan {

inline constexpr const char* kHardMaskTool = "fa_hardmask";

// Runs the hard-mask tool on the input and returns the masked file, the
// output path followed by ".N.fa". When masking fails the person is told and
// the input is returned: the module tool still runs, on the input as chosen.
std::string HardMaskedInput(const CommandContext& context, const std::string& input,
                            const std::string& output);

}  // namespace korvan
