/*
 * Helpers that both tiling commands call. They cover the guard against a project with no tiling
 * datasets, the dataset combo field, splitting the output base path, and writing the files a
 * command needs before its tool runs.
 */
#include "commands/tiling/tiling_shared.h"

#include "fileio/atomic_file.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/item_types.h"
#include "project/project.h"

namespace korvan {

std::optional<std::string> RefuseWithoutTilingDatasets(const CKorvanProject& project) {
  // Only the category's direct children are counted, so one dataset of either kind is enough to
  // open a sheet.
  if (project.categoryAt(category::TilingArrayDatasets).children.empty()) return kNoTilingDatasets;
  return std::nullopt;
}

Field DatasetChoice(std::string group, ItemQuery query) {
  Field field;
  field.kind = FieldKind::Item;
  // The key is fixed, and both commands read their choice back as form["Dataset"].
  field.key = "Dataset";
  field.group = std::move(group);
  field.query = query;
  return field;
}

void ReportEmptyDatasetChoice(const Field& choice, Platform& platform) {
  if (choice.candidates.empty()) platform.message(kNoTilingDatasets);
}

OutputBase OutputBaseOf(const std::string& path) {
  // Example: "/data/run" gives title "run" and folder "/data/".
  return {path, FileNameOf(path), FolderOf(path)};
}

bool WriteRunFiles(const CommandContext& context, const std::vector<RunFile>& files) {
  for (const RunFile& file : files) {
    if (!WriteFileAtomically(file.path, file.text)) {
      context.platform.message(file.failure);
      context.project.setRunFailed();
      return false;
    }
  }
  return true;
}

}  // namespace korvan
