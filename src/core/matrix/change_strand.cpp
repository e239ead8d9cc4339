/*
 * Reverses a matrix file's strand: its lines are written in reverse order, each with its blank- or
 * tab-separated fields in reverse order and joined by single blanks.
 */
#include "matrix/change_strand.h"

#include <algorithm>

#include "fileio/atomic_file.h"
#include "matrix/matrix_lines.h"

namespace korvan {

namespace {

void AppendReversedFields(std::string& out, std::string line) {
  std::replace(line.begin(), line.end(), '\t', ' ');
  bool firstText = true;
  // For "a  b\tc" the tab becomes a blank and fields are taken from the right: "c", then "b", then
  // what remains, "a", which gives "c b a\n".
  for (std::size_t blank = line.rfind(' '); blank != std::string::npos; blank = line.rfind(' ')) {
    if (!firstText) out.push_back(' ');
    out.append(line, blank + 1);
    firstText = false;
    // The blanks that separate this field from the one before go with it.
    const std::size_t keep = line.find_last_not_of(' ', blank);
    line.resize(keep == std::string::npos ? 0 : keep + 1);
  }
  out.push_back(' ');
  out.append(line);
  out.push_back('\n');
}

}  // namespace

std::string ReversedStrandText(const std::vector<std::string>& lines) {
  std::string out;
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) AppendReversedFields(out, *line);
  return out;
}

bool ChangeStrand(const std::string& path, Platform& platform) {
  const auto lines = ReadMatrixLines(path, platform);
  // When the file cannot be read, nothing is written and false is returned.
  return lines && WriteFileAtomically(path, ReversedStrandText(*lines));
}

}  // namespace korvan
