/*
 * Builds display-server session addresses from a session name. The name comes from a file path or
 * a BROWSERINI item and is appended unescaped after "/session?name=", with the reload suffix added
 * on request.
 */
#include "browser/session_url.h"

#include "paths/paths.h"
#include "project/items.h"

namespace korvan {

std::string SessionNameOfFile(std::string_view sessionFile) { return BaseNameOf(sessionFile); }

std::string SessionNameOfItem(const CItem& item) {
  const std::string_view name = item.name;
  // rfind gives npos when there is no dot, so "plain" stays "plain", while "A.mat_browser.ini"
  // gives "A.mat_browser".
  return std::string(name.substr(0, name.rfind('.')));
}

std::string DisplayServerBase(int port) {
  return "http://" + std::string(kDisplayServerHost) + ":" + std::to_string(port);
}

std::string SessionUrlForName(int port, std::string_view name, bool reload) {
  std::string url = DisplayServerBase(port);
  url.append(kSessionPath);
  url.append(name);
  if (reload) url.append(kReloadSuffix);
  return url;
}

std::string MakeSessionUrl(int port, std::string_view sessionFile, bool reload) {
  return SessionUrlForName(port, SessionNameOfFile(sessionFile), reload);
}

std::string MakeSessionUrl(int port, const CItem& browserIniItem, bool reload) {
  return SessionUrlForName(port, SessionNameOfItem(browserIniItem), reload);
}

}  // namespace korvan
