#pragma once
// A pending dataset and the project: its default name, and how a finished
// one joins the project as an AFFYTILINGEXP item.

#include <optional>
#include <string>

#include "tiling/pending_dataset.h"

namespace korvan {

class CKorvanProject;

namespace msg {
inline constexpr const char* kDatasetExists = "A dataset named %s already exists!";
}  // namespace msg

// A new pending dataset named "AffyTilingData<n>", n one more than the
// project's tiling array datasets.
PendingAffyDataset NewPendingDataset(const CKorvanProject& project);

// The finish check, then that no tiling-array dataset of the project has the
// name: merging a second one would add nothing. The first failure's message.
std::optional<std::string> CheckDatasetJoins(const CKorvanProject& project,
                                             const PendingAffyDataset& dataset);

// The dataset as the section "item1" of a workspace file.
std::string DatasetItemText(const PendingAffyDataset& dataset);

// Merges the dataset into the project through a one-item file named after
// it; false, after the message, when that file could not be written.
bool AddPendingDataset(CKorvanProject& project, const PendingAffyDataset& dataset);

}  // namespace korvan
