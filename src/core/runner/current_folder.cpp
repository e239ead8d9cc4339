/*
 * Resolves paths against the process's current folder, which is read with getcwd into a PATH_MAX
 * buffer.
 */
#include "runner/current_folder.h"

#include <climits>
#include <unistd.h>

namespace korvan {

std::string CurrentFolder() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

std::string AbsoluteFromCurrentFolder(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  const std::string current = CurrentFolder();
  if (current.empty()) return path;
  // At the root, the path is joined directly so the result has no doubled slash.
  return current == "/" ? "/" + path : current + "/" + path;
}

}  // namespace korvan
