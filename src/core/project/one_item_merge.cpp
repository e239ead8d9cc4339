/*
 * Hands workspace-format text to the project's merge through a short-lived file in a new temporary
 * folder, then removes both.
 */
#include "project/one_item_merge.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "fileio/atomic_file.h"
#include "platform.h"
#include "project/messages.h"
#include "project/project.h"

namespace korvan {

namespace {

// A folder only this user can enter; empty when none could be made.
std::string MakePrivateFolder() {
  std::error_code error;
  const auto base = std::filesystem::temp_directory_path(error);
  if (error) return {};
  // mkdtemp replaces the six X's in place with a unique suffix and creates the folder with
  // owner-only permissions.
  std::string pattern = (base / "korvan-item-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

}  // namespace

bool MergeOneItemText(CKorvanProject& project, const std::string& baseName,
                      const std::string& text) {
  // The project is marked modified first, so it stays marked even when the file cannot be written.
  project.setModified();
  const std::string folder = MakePrivateFolder();
  const std::string path = folder + "/" + baseName + ".kvs";
  if (folder.empty() || !WriteFileAtomically(path, text)) {
    if (!folder.empty()) ::rmdir(folder.c_str());
    project.platform().message(msg::kCannotOpenDestination);
    return false;
  }
  // Removal follows the merge whatever it added, so the temporary file and folder are not left
  // behind.
  project.MergeWorkspace(path);
  ::unlink(path.c_str());
  ::rmdir(folder.c_str());
  return true;
}

}  // namespace korvan
