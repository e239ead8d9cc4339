/*
 * Runs the hard-mask tool once and reads success from RunCommand's zero return. A nonzero return
 * leads to a warning and a reset of the project's failed-run state, and the caller gets the
 * unmasked path.
 */
#include "commands/motif/hard_mask.h"

#include "install/installation.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

std::string HardMaskedInput(const CommandContext& context, const std::string& input,
                            const std::string& output) {
  // For the output "out.txt" the tool writes "out.txt.N.fa" in the same folder as the results.
  const std::string masked = output + ".N.fa";
  const std::string line =
      Sprintf("\"%s%s\" -i %s -o %s", context.installation.toolFolder.c_str(), kHardMaskTool,
              QuotePath(input).c_str(), QuotePath(masked).c_str());
  if (context.project.RunCommand(line, {}, true) == 0) return masked;
  context.platform.message(
      "Cannot hard mask the input sequence. Will continue with your original input. If you are "
      "using a soft-masked FA file, repeats may affect the final results!");
  // The command goes on: whether it fails is up to the module tool.
  context.project.clearRunFailed();
  return input;
}

}  // namespace korvan
