#pragma once
// Showing one genomic region in the project's chosen browser.

#include <string>

namespace korvan {

class CKorvanProject;
struct Installation;

inline constexpr const char* kCannotOpenBrowserIni = "Can't open the browser ini file %s!";

// With the own browser and a default session, points that session at the
// region and asks the display server to reload it; otherwise (UCSC chosen,
// or no default session) opens the region in the UCSC Genome Browser. The
// texts go into the URL and the session file as they are; the caller has
// already widened the region. Nothing happens without a project.
void ShowRegionInBrowser(CKorvanProject* project, const Installation& installation,
                         const std::string& chromosome, const std::string& start,
                         const std::string& end);

}  // namespace korvan
