#pragma once
// "Copy as consensus to Clipboard": one letter per matrix position.

#include <string>
#include <vector>

#include "platform.h"

namespace korvan {

// Per position the upper-case letter of the most frequent base when its
// frequency is above 0.45 and more than 0.1 above the runner-up, else "X";
// "X" too for a line without four numbers or with weights summing to 0.
// No line end.
std::string MatrixConsensusText(const std::vector<std::string>& lines);

// Reads the matrix file and places the consensus on the clipboard; false
// when the file could not be read ("Unable to open file") or the clipboard
// refused the text.
bool CopyMatrixAsConsensus(const std::string& path, Platform& platform);

}  // namespace korvan
