#include "explorer/item_display.h"

#include "browser/browser_window.h"
#include "browser/item_session.h"
#include "browser/session_url.h"
#include <filesystem>

#include "desktop_open.h"
#include "runner/command_line_split.h"
#include "runner/launch_hidden.h"
#include "install/installation.h"
#include "platform.h"
#include "project/items.h"

namespace korvan {

namespace {

// A motif file may have been edited since the server read its session, so
// MAT and MATL ask for a reload; CEL files do not change.
void ShowInOwnBrowser(const Installation& installation, Platform& platform, const CItem& item,
                      bool reload) {
  std::string url;
  if (item.type == types::BROWSERINI) {
    url = MakeSessionUrl(installation.serverPort, item, reload);
  } else {
    // An unwritable session gives an empty name after its message; the
    // server then shows its own page rather than nothing happening.
    url = MakeSessionUrl(installation.serverPort,
                         GetItemSessionFile(item, installation.sessionsFolder, platform), reload);
  }
  OpenUrlInBrowserWindow(platform, installation, url);
}

void OpenInLargeFileViewer(const Installation& installation, Platform& platform,
                           const std::string& path) {
  if (path.empty()) return;
  const std::vector<std::string> viewer = LargeFileViewerCommand(installation.largeFileViewer);
  if (!viewer.empty()) {
    std::vector<std::string> arguments(viewer.begin() + 1, viewer.end());
    arguments.push_back(path);
    if (LaunchDetached(viewer.front(), arguments)) return;
  }
  OpenFileWithDesktop(platform, path);
}

bool IsSessionType(TypeCode type) {
  return type == types::CEL || type == types::BROWSERINI || type == types::MAT ||
         type == types::MATL;
}

}  // namespace

std::vector<std::string> LargeFileViewerCommand(const std::string& setting) {
  // A setting written before it could carry arguments may name a program
  // whose path holds blanks, unquoted.
  std::error_code error;
  if (std::filesystem::is_regular_file(setting, error)) return {setting};
  return SplitCommandLine(setting);
}

void DisplayItem(CKorvanProject& project, const Installation& installation, Platform& platform,
                 const CItem& item) {
  if (IsSessionType(item.type)) {
    ShowInOwnBrowser(installation, platform, item,
                     item.type == types::MAT || item.type == types::MATL);
    return;
  }
  switch (item.type) {
    case types::COD:
      platform.openTable(item.filePath, TableKind::COD, project);
      break;
    case types::BED:
      platform.openTable(item.filePath, TableKind::BED, project);
      break;
    case types::TXT:
      OpenInLargeFileViewer(installation, platform, item.filePath);
      break;
    default:
      OpenFileWithDesktop(platform, item.filePath);
      break;
  }
}

void DisplayItemFile(const Installation& installation, Platform& platform, const CItem& item) {
  if (item.type == types::CEL || item.type == types::BROWSERINI) {
    ShowInOwnBrowser(installation, platform, item, false);
  } else if (item.type == types::MAT && !item.filePath.empty()) {
    platform.openText(item.filePath);
  }
}

}  // namespace korvan
