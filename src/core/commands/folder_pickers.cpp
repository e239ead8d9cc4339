#include "commands/folder_pickers.h"

#include <unistd.h>

#include "paths/paths.h"
#include "platform.h"
#include "runner/current_folder.h"

namespace korvan {

namespace {

// Makes the folder, or its nearest existing ancestor, the current folder;
// a path with no existing ancestor leaves the current folder as it is.
void EnterNearestFolder(std::string folder) {
  if (folder.size() <= 2) return;
  while (::chdir(folder.c_str()) != 0) {
    const auto cut = folder.rfind(kNativeSeparator);
    if (cut == std::string::npos || folder.size() == 1) return;
    // An absolute path ends at the root rather than at nothing.
    folder = cut == 0 ? std::string(1, kNativeSeparator) : folder.substr(0, cut);
  }
}

std::string WithoutFinalSeparator(std::string folder) {
  if (folder.size() > 1 && folder.back() == kNativeSeparator) folder.pop_back();
  return folder;
}

}  // namespace

std::string BrowseForFolder(Platform& platform, const std::string& initial,
                            const std::string& title) {
  EnterNearestFolder(WithoutFinalSeparator(initial));
  const auto chosen = platform.chooseFolder(title.empty() ? "*" : title, CurrentFolder());
  if (!chosen) return initial;
  return WithoutFinalSeparator(*chosen);
}

int CFolderDialog::DoModal(Platform& platform) {
  const auto chosen = platform.chooseFolder(title_, initialFolder_);
  if (!chosen) return 2;
  folderPath_ = *chosen;
  return 1;
}

}  // namespace korvan
