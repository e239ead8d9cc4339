#include "commands/workspace_guard.h"

#include <filesystem>

#include "project/project.h"
#include "runner/current_folder.h"
#include "text/text.h"

namespace korvan {

namespace {

// The file a path names, however it is written: relative, with "..", or
// through a symbolic link; a file not made yet by the folders it would be in.
std::filesystem::path Resolved(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path absolute = AbsoluteFromCurrentFolder(path);
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ignored);
  return resolved.empty() ? absolute.lexically_normal() : resolved;
}

}  // namespace

std::optional<std::string> WritesOverWorkspace(const Form& form, const CKorvanProject& project) {
  if (project.filePath.empty()) return std::nullopt;
  const std::filesystem::path workspace = Resolved(project.filePath);
  for (const Field& field : form.fields) {
    if (field.kind != FieldKind::OutputPath || field.text.empty()) continue;
    std::vector<std::string> written = {field.text};
    for (const std::string& suffix : field.alsoWrites) written.push_back(field.text + suffix);
    for (const std::string& path : written) {
      if (Resolved(path) == workspace) {
        return Sprintf(kWritesOverWorkspace, field.text.c_str(), project.filePath.c_str());
      }
    }
  }
  return std::nullopt;
}

}  // namespace korvan
