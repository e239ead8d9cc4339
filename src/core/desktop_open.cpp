/*
 * Hands files and addresses to the platform and, only when it fails, shows which one it was and
 * tries to copy it to the clipboard.
 */
#include "desktop_open.h"

#include "platform.h"
#include "text/text.h"

namespace korvan {
namespace {

void ReportNotOpened(Platform& platform, const char* message, const std::string& what) {
  const bool copied = CopyTextToClipboard(platform, what);
  // The clipboard note is added only when the copy succeeded.
  platform.message(Sprintf(message, what.c_str()) + (copied ? kCopiedToClipboardNote : ""));
}

}  // namespace

void OpenFileWithDesktop(Platform& platform, const std::string& path) {
  if (path.empty()) return;
  if (!platform.shellOpen(path)) ReportNotOpened(platform, kNoProgramForFileMessage, path);
}

void OpenUrlWithDesktop(Platform& platform, const std::string& url) {
  if (!platform.openUrl(url)) ReportNotOpened(platform, kNoProgramForUrlMessage, url);
}

}  // namespace korvan
