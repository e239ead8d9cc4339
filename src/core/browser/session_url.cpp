#include "browser/session_url.h"

#include "paths/paths.h"
#include "project/items.h"

namespace korvan {

std::string SessionNameOfFile(std::string_view sessionFile) { return BaseNameOf(sessionFile); }

std::string SessionNameOfItem(const CItem& item) {
  const std::string_view name = item.name;
  return std::string(name.substr(0, name.rfind('.')));
}

std::string SessionUrlForName(std::string_view name, bool reload) {
  std::string url(kSessionUrlBase);
  url.append(name);
  if (reload) url.append(kReloadSuffix);
  return url;
}

std::string MakeSessionUrl(std::string_view sessionFile, bool reload) {
  return SessionUrlForName(SessionNameOfFile(sessionFile), reload);
}

std::string MakeSessionUrl(const CItem& browserIniItem, bool reload) {
  return SessionUrlForName(SessionNameOfItem(browserIniItem), reload);
}

}  // namespace korvan
