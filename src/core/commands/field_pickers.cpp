/*
 * Runs the picker that a field's Picker describes: a titled folder browser, BrowseForFolder, a
 * save picker for output paths, or an open picker for the rest. The start location comes from
 * PickerStartPath, or from MultiStartFolder for multi-file boxes. The chosen paths are joined by
 * the picker's separator rules, and the first one is handed to the project to remember.
 */
#include "commands/field_pickers.h"

#include <filesystem>
#include <vector>

#include "commands/folder_pickers.h"
#include "commands/form.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/project.h"

namespace korvan {

namespace {

constexpr const char* kAllFiles = "All Files (*.*)|*.*||";

bool FolderExists(const std::string& folder) {
  std::error_code error;
  return !folder.empty() && std::filesystem::is_directory(folder, error);
}

// A box of several files starts its picker in the folder of the first one.
std::string MultiStartFolder(const std::string& boxText, const Picker& picker,
                             const std::string& fallbackFolder) {
  // An empty separator treats the whole box text as one path.
  const auto end = picker.multiSeparator.empty() ? std::string::npos
                                                 : boxText.find(picker.multiSeparator);
  const std::string folder = FolderOf(boxText.substr(0, end));
  // If the first path's folder is not an existing directory, the picker starts in the fallback
  // folder instead.
  return FolderExists(folder) ? folder : fallbackFolder;
}

std::string Joined(const std::vector<std::string>& paths, const Picker& picker) {
  std::string text;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    text += paths[i];
    // Only multi pickers add separators. With paths a and b and separator " ", the result is "a b
    // " when separatorAfterLast is on and "a b" when it is off.
    if (picker.multi && (picker.separatorAfterLast || i + 1 < paths.size())) {
      text += picker.multiSeparator;
    }
  }
  return text;
}

}  // namespace

std::string PickerStartPath(const std::string& boxPath, const std::string& fallbackFolder) {
  if (boxPath.empty()) return fallbackFolder;
  // The full path is kept so the picker also shows the file name.
  if (FolderExists(FolderOf(boxPath))) return boxPath;
  const std::string name = FileNameOf(boxPath);
  // The box's folder is gone, so only its file name survives. It is placed under the fallback
  // folder, or left bare when there is no fallback.
  return fallbackFolder.empty() ? name : WithTrailingBackslash(fallbackFolder) + name;
}

std::optional<std::string> PickFieldPath(const Form& form, const Field& field,
                                         const std::string& boxText, CKorvanProject& project) {
  Platform& platform = project.platform();
  const Picker& picker = field.picker;
  // A chooser title takes precedence over both the folder flag and the file pickers.
  if (!picker.chooserTitle.empty()) {
    CFolderDialog chooser(picker.chooserTitle, boxText.empty() ? project.PickerFolder() : boxText);
    // Any result other than 1 counts as a cancel.
    if (chooser.DoModal(platform) != 1) return std::nullopt;
    return chooser.folderPath();
  }
  // On cancel, BrowseForFolder returns the box text itself, so this branch never yields nothing
  // and the box keeps its text.
  if (picker.folder) return BrowseForFolder(platform, boxText);

  const std::string filter = picker.filter.empty() ? kAllFiles : picker.filter;
  std::vector<std::string> chosen;
  if (field.kind == FieldKind::OutputPath) {
    const Field* spare = picker.noOverwritePromptWhenChecked.empty()
                             ? nullptr
                             : form.Find(picker.noOverwritePromptWhenChecked);
    // The overwrite question is skipped only when the named check box exists and is on. A key the
    // form lacks keeps the question.
    const bool prompt = spare == nullptr || spare->number == 0;
    const auto path = platform.saveFile(filter, picker.defaultExt, prompt,
                                        PickerStartPath(boxText, project.PickerFolder()));
    if (path) chosen.push_back(*path);
  } else {
    const std::string start = picker.multi
                                  ? MultiStartFolder(boxText, picker, project.PickerFolder())
                                  : PickerStartPath(boxText, project.PickerFolder());
    chosen = platform.openFiles(filter, start, picker.multi);
  }
  // A cancelled open or save picker returns no paths.
  if (chosen.empty()) return std::nullopt;
  // Only the first chosen file is passed on, even when several were picked.
  project.RememberPickedFile(chosen.front());
  return Joined(chosen, picker);
}

}  // namespace korvan
