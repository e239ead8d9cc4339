#pragma once
// Items that a command describes in workspace format join the project
// through a one-item file that is merged and then removed.

#include <string>

namespace korvan {

class CKorvanProject;

// Writes the text as "<baseName>.kvs" into a private temporary folder (the
// installation folder may be read-only), merges it and removes the file with
// its folder, also when the merge adds nothing. False, after the message,
// when the file could not be written; the project is then only marked
// modified.
bool MergeOneItemText(CKorvanProject& project, const std::string& baseName,
                      const std::string& text);

}  // namespace korvan
