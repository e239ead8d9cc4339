// Holding a command's outputs back until its run has ended and checking
// that the files they name exist.

#include <sys/stat.h>

#include <algorithm>

#include "platform.h"
#include "project/held_outputs.h"
#include "project/project.h"

namespace korvan {

namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

void AddOnce(std::vector<std::string>& paths, const std::string& path) {
  if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
}

// The files of the item's leaves: a container (a dataset's sample group, a
// genome database's sub-list) names a folder at most, which its files show.
void AddMissingFilesOf(const CItem& item, std::vector<std::string>& missing) {
  if (const auto* container = dynamic_cast<const CItemVec*>(&item)) {
    for (const auto& child : container->children) AddMissingFilesOf(*child, missing);
    return;
  }
  if (!item.filePath.empty() && !Exists(item.filePath)) AddOnce(missing, item.filePath);
}

}  // namespace

AddResult CKorvanProject::Admit(std::unique_ptr<CItem> item, Joining join) {
  if (!held_) return join(std::move(item));
  held_->entries.push_back({std::move(item), std::move(join)});
  return kAdded;
}

void CKorvanProject::HoldMerge(const std::string& path) { held_->merged.push_back(path); }

void CKorvanProject::HoldOutputs() { held_ = std::make_unique<HeldOutputs>(); }

std::vector<std::string> CKorvanProject::MissingHeldFiles() const {
  std::vector<std::string> missing;
  if (!held_) return missing;
  for (const std::string& path : held_->merged) {
    if (!Exists(path)) AddOnce(missing, path);
  }
  for (const auto& entry : held_->entries) AddMissingFilesOf(*entry.item, missing);
  return missing;
}

void CKorvanProject::AddHeldOutputs() {
  std::unique_ptr<HeldOutputs> held = std::move(held_);
  if (!held) return;
  for (auto& entry : held->entries) entry.join(std::move(entry.item));
  if (!held->merged.empty()) {
    setModified();
    platform_.refreshViews(*this);
  }
}

void CKorvanProject::DropHeldOutputs() { held_.reset(); }

}  // namespace korvan
