/*
 * Provides the per-item session file the display server opens for a CEL file or motif matrix. The
 * path comes from the item's file name alone and the text from its type. GetItemSessionFile reuses
 * an existing file and writes one only when it is missing.
 */
#include "browser/item_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include "browser/session_format.h"
#include "fileio/atomic_file.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/items.h"

namespace korvan {

namespace {

bool IsMotifType(TypeCode type) { return type == types::MAT || type == types::MATL; }

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// Searches line by line, including a last line without a newline, so a match cannot span two
// lines.
bool SomeLineContains(std::string_view text, std::string_view needle) {
  while (!text.empty()) {
    const auto end = text.find('\n');
    if (text.substr(0, end).find(needle) != std::string_view::npos) return true;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return false;
}

// A motif session must name the item's own file; one left by a namesake in
// another folder would show the wrong matrix.
void DropStaleMotifSession(const CItem& item, const std::string& path) {
  std::string content;
  if (!ReadWholeFile(path, content)) return;
  // An unreadable file is kept. A readable one that never mentions the item's full path is
  // removed, so that GetItemSessionFile writes it anew.
  if (!SomeLineContains(content, item.filePath)) ::unlink(path.c_str());
}

}  // namespace

// No separator is added, so sessionsFolder must end with one. Only the file name is used, so two
// A.mat items in different folders share one path.
std::string ItemSessionPath(const CItem& item, const std::string& sessionsFolder) {
  return sessionsFolder + FileNameOf(item.filePath) + "_browser.ini";
}

std::string ItemSessionText(const CItem& item) {
  std::string text;
  session::AppendLine(text, session::kSessionHeader);
  if (item.type == types::CEL) {
    session::AppendLine(text, "type=cel");
    session::AppendLine(text, "[cel]");
  } else if (IsMotifType(item.type)) {
    session::AppendLine(text, "type=motif");
    session::AppendLine(text, "[motif]");
    // The extra key marks a MATL item, a matrix list, as holding several motifs.
    if (item.type == types::MATL) session::AppendLine(text, "multiple_motifs=1");
  } else {
    // Empty text tells GetItemSessionFile there is no session for this type; it then returns empty
    // without a message.
    return {};
  }
  session::AppendValue(text, session::kSrcFilename, item.filePath);
  return text;
}

std::string GetItemSessionFile(const CItem& item, const std::string& sessionsFolder,
                               Platform& platform) {
  const std::string text = ItemSessionText(item);
  if (text.empty()) return {};
  const std::string path = ItemSessionPath(item, sessionsFolder);
  if (IsMotifType(item.type)) DropStaleMotifSession(item, path);
  // An existing CEL session is returned whatever it holds. A motif session survives to this point
  // only if it names the item's file.
  if (Exists(path)) return path;
  if (!WriteFileAtomically(path, text)) {
    platform.message(kCannotOpenDestinationIni);
    return {};
  }
  return path;
}

}  // namespace korvan
