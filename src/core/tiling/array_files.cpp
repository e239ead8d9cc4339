#include "tiling/array_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "text/text.h"

namespace korvan {

namespace {

// Sorted as the project's lists sort, without regard to case; names that
// differ only in case keep one order whatever the folder's order.
bool ListedBefore(const std::string& a, const std::string& b) {
  if (LessNoCase(a, b)) return true;
  return !LessNoCase(b, a) && a < b;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Files whose names end in the lower- or upper-case extension only: the
// wizard has always listed exactly these two spellings.
std::vector<std::string> FilesEndingIn(const std::string& folder, const std::string& lower,
                                       const std::string& upper) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_directory(error)) continue;
    std::string name = it->path().filename().string();
    if (EndsWith(name, lower) || EndsWith(name, upper)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), ListedBefore);
  return names;
}

}  // namespace

std::vector<std::string> BpmapFilesIn(const std::string& folder) {
  return FilesEndingIn(folder, ".bpmap", ".BPMAP");
}

std::vector<std::string> CelFilesIn(const std::string& folder) {
  return FilesEndingIn(folder, ".cel", ".CEL");
}

int InsertSorted(std::vector<std::string>& names, std::string name) {
  const auto at = std::upper_bound(names.begin(), names.end(), name, ListedBefore) - names.begin();
  names.insert(names.begin() + at, std::move(name));
  return static_cast<int>(at);
}

}  // namespace korvan
