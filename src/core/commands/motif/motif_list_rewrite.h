#pragma once
// The motif list a level comparison hands its tool when the list file does
// not give each motif its own threshold: every motif of the chosen list with
// the dialog's threshold, in a new list file in the current folder.

#include <string>

namespace korvan {

class Platform;

inline constexpr const char* kRewrittenMatrixList = "_LR.matl";
inline constexpr const char* kRewrittenConsensusList = "_LR.consl";

// The list's text rewritten: for each line that is neither empty nor a "#"
// comment once trimmed, its motif file (up to the first blank or tab), a
// tab, the thresholds and a line end.
std::string RewrittenListText(const std::string& listText, const std::string& thresholds);

// Writes the rewritten list as the list's name without folder and extension
// followed by the suffix, in the current folder, whole or not at all, and
// returns that name. A list that cannot be read or a file that cannot be
// written is reported; the name is returned all the same.
std::string RewriteMotifList(const std::string& listPath, const char* suffix,
                             const std::string& thresholds, Platform& platform);

}  // namespace korvan
