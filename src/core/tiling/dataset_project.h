#pragma once
// A pending dataset and the project: its default name, and how a finished
// one joins the project as an AFFYTILINGEXP item.

#include <string>

#include "tiling/pending_dataset.h"

namespace korvan {

class CKorvanProject;

// A new pending dataset named "AffyTilingData<n>", n one more than the
// project's tiling array datasets.
PendingAffyDataset NewPendingDataset(const CKorvanProject& project);

// The dataset as the section "item1" of a workspace file.
std::string DatasetItemText(const PendingAffyDataset& dataset);

// Merges the dataset into the project through a one-item file named after
// it; false, after the message, when that file could not be written.
bool AddPendingDataset(CKorvanProject& project, const PendingAffyDataset& dataset);

}  // namespace korvan
