/*
 * Joins matrix files into one text. Each matrix becomes a '>' line with its count of non-empty
 * lines, then those trimmed lines.
 */
#include "commands/motif/module_motif_file.h"

#include <string_view>

#include "fileio/atomic_file.h"
#include "text/text.h"

namespace korvan {

std::optional<std::string> WriteModuleMotifFile(const std::string& path,
                                                const std::vector<std::string>& matrixFiles) {
  std::string content;
  for (const std::string& file : matrixFiles) {
    std::string matrix;
    if (!ReadWholeFile(file, matrix)) return "Cannot open the input motif file!";
    const auto lines = TrimmedNonEmptyLines(matrix);
    // A matrix with four non-empty rows gives ">4" and then those four rows, each ended by
    // kModuleMotifLineEnd.
    content += Sprintf(">%zu", lines.size()) + kModuleMotifLineEnd;
    for (const std::string_view line : lines) {
      content.append(line);
      content += kModuleMotifLineEnd;
    }
  }
  // The output is written only after every input was read, so a missing input leaves any earlier
  // file at this path as it was.
  if (!WriteFileAtomically(path, content)) return "Cannot open the output motif file!";
  return std::nullopt;
}

}  // namespace korvan
