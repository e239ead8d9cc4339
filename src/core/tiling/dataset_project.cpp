/*
 * Connects a pending dataset to the project: it picks a default name, checks that the dataset can
 * join, and turns it into a one-item workspace section to merge. DatasetItemText maps the pending
 * libraries and samples onto an AFFYTILINGEXP item so that the item writer produces the text.
 * AddPendingDataset then merges that text under the dataset's name.
 */
#include "tiling/dataset_project.h"

#include <algorithm>
#include <memory>

#include "project/items.h"
#include "project/one_item_merge.h"
#include "project/project.h"
#include "project/workspace_writer.h"
#include "text/text.h"
#include "tiling/dataset_finish.h"

namespace korvan {

PendingAffyDataset NewPendingDataset(const CKorvanProject& project) {
  PendingAffyDataset dataset;
  // With two datasets already in the category the default is "AffyTilingData3"; that name can
  // still equal an existing one, which CheckDatasetJoins reports.
  const auto existing = project.categoryAt(category::TilingArrayDatasets).children.size();
  dataset.name = Sprintf("AffyTilingData%d", static_cast<int>(existing) + 1);
  return dataset;
}

std::optional<std::string> CheckDatasetJoins(const CKorvanProject& project,
                                             const PendingAffyDataset& dataset) {
  if (auto problem = CheckPendingDataset(dataset)) return problem;
  const auto& existing = project.categoryAt(category::TilingArrayDatasets).children;
  // The comparison is exact, so names that differ only in case both pass.
  if (std::any_of(existing.begin(), existing.end(),
                  [&](const auto& item) { return item->name == dataset.name; })) {
    return Sprintf(msg::kDatasetExists, dataset.name.c_str());
  }
  return std::nullopt;
}

std::string DatasetItemText(const PendingAffyDataset& pending) {
  // The item writer owns the section layout; give it the dataset as an item.
  CAffyTilingArrayExpItem item(pending.name);
  item.bpmapFolder = pending.bpmapFolder;
  item.celFolder = pending.celFolder;
  item.libraryCount = pending.libraryCount();
  item.sampleCount = pending.sampleCount();
  item.groupCount = GroupCountOf(pending);
  for (const auto& library : pending.libraries())
    item.bpmapList().AppendNew(types::BPMAP, library, {});
  for (const auto& sample : pending.samples()) {
    // Each sample becomes one CELVEC vector whose index is its group id, holding one CEL entry per
    // slot in library order.
    auto* group = item.celList().Append(std::make_unique<CItemVec>(types::CELVEC, sample.alias));
    group->index = sample.groupId;
    for (const auto& slot : sample.celSlots) group->AppendNew(types::CEL, slot, {});
  }
  std::string text;
  WriteItemSection(item, text, "item1");
  return text;
}

bool AddPendingDataset(CKorvanProject& project, const PendingAffyDataset& dataset) {
  return MergeOneItemText(project, dataset.name, DatasetItemText(dataset));
}

}  // namespace korvan
