#pragma once
// Per-item sessions that let the display server show one CEL file, motif
// matrix or matrix list: SESSIONS/<file name>_browser.ini.

#include <string>

namespace korvan {

class CItem;
class Platform;

inline constexpr const char* kCannotOpenDestinationIni = "Cannot open destination ini file!\n";

// Sessions folder + the item file's name + "_browser.ini".
std::string ItemSessionPath(const CItem& item, const std::string& sessionsFolder);

// The session text for a CEL, MAT or MATL item; empty for other types.
std::string ItemSessionText(const CItem& item);

// The item's session file, written when it is missing. A motif session that
// does not name the item's own file (another A.mat elsewhere) is replaced; a
// CEL session is kept whatever it holds. Empty, after a message, when the
// file cannot be written; empty without one for other item types.
std::string GetItemSessionFile(const CItem& item, const std::string& sessionsFolder,
                               Platform& platform);

}  // namespace korvan
