/*
 * Shows a genomic region in the project's browser. With the own browser and a default session, it
 * rewrites that session file's region and opens the session address with the reload flag, so the
 * display server reads the file again. Otherwise it opens a UCSC link built from the project's
 * genome. If the session file cannot be rewritten, a message names the file and no browser is
 * opened.
 */
#include "browser/region_display.h"

#include "browser/browser_choice.h"
#include "browser/browser_window.h"
#include "browser/session_region.h"
#include "browser/session_url.h"
#include "browser/ucsc_url.h"
#include "fileio/atomic_file.h"
#include "install/installation.h"
#include "platform.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

// Rewritten whole and atomically, so a shorter region line leaves no remnant
// and a failed write leaves the session as it was.
bool PointSessionAt(const std::string& path, const std::string& chromosome,
                    const std::string& start, const std::string& end) {
  // If the file cannot be read, nothing is written.
  std::string text;
  if (!ReadWholeFile(path, text)) return false;
  return WriteFileAtomically(path, RewriteSessionRegion(text, chromosome, start, end));
}

}  // namespace

void ShowRegionInBrowser(CKorvanProject* project, const Installation& installation,
                         const std::string& chromosome, const std::string& start,
                         const std::string& end) {
  if (project == nullptr) return;
  Platform& platform = project->platform();
  const CItem* session = project->defaultBrowserSession();
  // The UCSC choice takes precedence even when a default session exists.
  if (project->BrowserChoice == kUcscBrowser || session == nullptr) {
    OpenUrlInBrowserWindow(platform, installation,
                           MakeUcscUrl(installation.ucscBase, project->UcscGenome, chromosome, start, end));
    return;
  }
  if (!PointSessionAt(session->filePath, chromosome, start, end)) {
    // The message fills in the session file's path.
    platform.message(Sprintf(kCannotOpenBrowserIni, session->filePath.c_str()));
    return;
  }
  // reload=true makes the server read the file it was just given, instead of a copy it already
  // knows.
  OpenUrlInBrowserWindow(platform, installation, MakeSessionUrl(installation.serverPort, *session, true));
}

}  // namespace korvan
