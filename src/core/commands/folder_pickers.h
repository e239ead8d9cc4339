#pragma once
// The two folder pickers of the analysis dialogs.

#include <string>

namespace korvan {

class Platform;

// Asks for a folder, starting in the nearest existing folder on the initial
// text's path, which it leaves as the current folder. The chosen folder
// without a final separator; the initial text unchanged when cancelled.
std::string BrowseForFolder(Platform& platform, const std::string& initial,
                            const std::string& title = {});

// The folder browser: DoModal gives 1 when a folder was chosen (then in
// folderPath()), 2 when cancelled.
class CFolderDialog {
 public:
  CFolderDialog(std::string title, std::string initialFolder = {})
      : title_(std::move(title)), initialFolder_(std::move(initialFolder)) {}
  int DoModal(Platform& platform);
  const std::string& folderPath() const { return folderPath_; }

 private:
  std::string title_;
  std::string initialFolder_;
  std::string folderPath_;
};

}  // namespace korvan
