/*
 * Writes a list that gives each motif the same threshold. RewrittenListText builds the new text.
 * RewriteMotifList reads the source list, writes the result atomically under a name derived from
 * it, and returns that name.
 */
#include "commands/motif/motif_list_rewrite.h"

#include <string_view>

#include "fileio/atomic_file.h"
#include "paths/paths.h"
#include "platform.h"
#include "source_file_error.h"
#include "text/text.h"

namespace korvan {

std::string RewrittenListText(const std::string& listText, const std::string& thresholds) {
  std::string text;
  for (const std::string_view line : TrimmedNonEmptyLines(listText)) {
    if (line.front() == '#') continue;
    // For a line with no blank or tab, find_first_of returns npos and substr keeps the whole line.
    // For example, "a.mat 0.8" becomes "a.mat", a tab, the thresholds and a newline.
    text.append(line.substr(0, line.find_first_of(" \t")));
    text += '\t';
    text += thresholds;
    text += '\n';
  }
  return text;
}

std::string RewriteMotifList(const std::string& listPath, const char* suffix,
                             const std::string& thresholds, Platform& platform) {
  const std::string name = BaseNameOf(listPath) + suffix;
  std::string listText;
  if (!ReadWholeFile(listPath, listText)) {
    ReportCannotOpenSource(platform, listPath);
  } else if (!WriteFileAtomically(name, RewrittenListText(listText, thresholds))) {
    platform.message("Couldn't open destination file!");
  }
  // The caller gets the same name whether the read or the write succeeded.
  return name;
}

}  // namespace korvan
