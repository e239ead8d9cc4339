#pragma once
// "Copy as sequences to Clipboard": 400 sequences whose letter counts at
// each position reproduce the matrix to 1/400.

#include <string>
#include <vector>

#include "platform.h"

namespace korvan {

inline constexpr unsigned kMatrixSequenceCount = 400;

// 400 lines of one lower-case letter per matrix line, each ending with LF.
// A position without four numbers or with weights summing to 0 is "n" in
// every sequence. Matrices of any length give full-length sequences.
std::string MatrixSequencesText(const std::vector<std::string>& lines);

// Reads the matrix file and places the sequences on the clipboard; false
// when the file could not be read ("Unable to open file") or the clipboard
// refused the text.
bool CopyMatrixAsSequences(const std::string& path, Platform& platform);

}  // namespace korvan
