/*
 * Keeps the libraries and each sample's slots in step: every library change is made at the same
 * index in each sample's celSlots, and filledCount counts that sample's non-empty slots. Files
 * taken out of slots by removing a library or deleting a sample go to returned_.
 * TakeReturnedArrays hands that list out, and ClearSamples drops it. Each operation checks its
 * indices first and returns false or an empty result without changing anything.
 */
#include "tiling/pending_dataset.h"

#include <utility>

#include "text/text.h"

namespace korvan {

std::vector<std::string> PendingAffyDataset::TakeReturnedArrays() {
  // Leaves returned_ empty, so the same files are not handed out twice.
  return std::exchange(returned_, {});
}

bool PendingAffyDataset::InsertLibrary(int index, std::string file) {
  // index may equal libraryCount, which appends; the new slots are empty, so no filledCount
  // changes.
  if (index < 0 || index > libraryCount()) return false;
  libraries_.insert(libraries_.begin() + index, std::move(file));
  for (auto& sample : samples_)
    sample.celSlots.insert(sample.celSlots.begin() + index, std::string());
  return true;
}

bool PendingAffyDataset::RemoveLibrary(int index) {
  if (index < 0 || index >= libraryCount()) return false;
  libraries_.erase(libraries_.begin() + index);
  for (auto& sample : samples_) {
    std::string& slot = sample.celSlots[static_cast<std::size_t>(index)];
    // A filled slot's file moves to the returned list and is counted off before the slot is
    // erased.
    if (!slot.empty()) {
      returned_.push_back(std::move(slot));
      --sample.filledCount;
    }
    sample.celSlots.erase(sample.celSlots.begin() + index);
  }
  return true;
}

bool PendingAffyDataset::SwapLibraries(int a, int b) {
  if (a < 0 || b < 0 || a >= libraryCount() || b >= libraryCount()) return false;
  std::swap(libraries_[static_cast<std::size_t>(a)], libraries_[static_cast<std::size_t>(b)]);
  for (auto& sample : samples_) {
    std::swap(sample.celSlots[static_cast<std::size_t>(a)],
              sample.celSlots[static_cast<std::size_t>(b)]);
  }
  return true;
}

// At the last index, or at 0 for MoveLibraryUp, the other index is out of range and nothing moves.
bool PendingAffyDataset::MoveLibraryDown(int index) { return SwapLibraries(index, index + 1); }
bool PendingAffyDataset::MoveLibraryUp(int index) { return SwapLibraries(index, index - 1); }

bool PendingAffyDataset::CreateSample(int index, std::string alias, int groupId) {
  if (index < 0 || index > sampleCount() || libraries_.empty()) return false;
  PendingSample sample;
  sample.alias = std::move(alias);
  sample.groupId = groupId;
  sample.celSlots.assign(libraries_.size(), std::string());
  samples_.insert(samples_.begin() + index, std::move(sample));
  return true;
}

int PendingAffyDataset::CreateNextSample() {
  const int index = sampleCount();
  // The number is spent only on a sample that exists, so names stay S1, S2...
  if (!CreateSample(index, Sprintf("S%d", nextSampleNumber_), 1)) return -1;
  ++nextSampleNumber_;
  return index;
}

bool PendingAffyDataset::DeleteSample(int index) {
  if (!HasSample(index)) return false;
  for (auto& slot : samples_[static_cast<std::size_t>(index)].celSlots) {
    if (!slot.empty()) returned_.push_back(std::move(slot));
  }
  samples_.erase(samples_.begin() + index);
  return true;
}

bool PendingAffyDataset::SwapSamples(int a, int b) {
  if (!HasSample(a) || !HasSample(b)) return false;
  std::swap(samples_[static_cast<std::size_t>(a)], samples_[static_cast<std::size_t>(b)]);
  return true;
}

bool PendingAffyDataset::MoveSampleDown(int index) { return SwapSamples(index, index + 1); }
bool PendingAffyDataset::MoveSampleUp(int index) { return SwapSamples(index, index - 1); }

bool PendingAffyDataset::SetAlias(int sample, std::string alias) {
  if (!HasSample(sample)) return false;
  samples_[static_cast<std::size_t>(sample)].alias = std::move(alias);
  return true;
}

bool PendingAffyDataset::SetGroupId(int sample, int groupId) {
  if (!HasSample(sample)) return false;
  samples_[static_cast<std::size_t>(sample)].groupId = groupId;
  return true;
}

void PendingAffyDataset::ClearSamples() {
  samples_.clear();
  // Freed arrays are dropped along with the samples instead of being kept for TakeReturnedArrays.
  returned_.clear();
  nextSampleNumber_ = 1;
}

bool PendingAffyDataset::SwapSlots(int sample, int a, int b) {
  if (!HasSlot(sample, a) || !HasSlot(sample, b)) return false;
  auto& celSlots = samples_[static_cast<std::size_t>(sample)].celSlots;
  std::swap(celSlots[static_cast<std::size_t>(a)], celSlots[static_cast<std::size_t>(b)]);
  return true;
}

bool PendingAffyDataset::MoveSlotDown(int sample, int slot) {
  return SwapSlots(sample, slot, slot + 1);
}
bool PendingAffyDataset::MoveSlotUp(int sample, int slot) {
  return SwapSlots(sample, slot, slot - 1);
}

bool PendingAffyDataset::ClearSlot(int sample, int slot) {
  if (!HasSlot(sample, slot)) return false;
  PendingSample& owner = samples_[static_cast<std::size_t>(sample)];
  std::string& file = owner.celSlots[static_cast<std::size_t>(slot)];
  if (!file.empty()) {
    // The cleared file is not added to the returned list.
    file.clear();
    --owner.filledCount;
  }
  return true;
}

std::vector<int> PendingAffyDataset::FillEmptySlots(int sample,
                                                    const std::vector<std::string>& files) {
  // Every check comes before any change, so the fill is all or nothing: an empty file name, a
  // missing sample, or more files than free slots returns nothing.
  if (!HasSample(sample) || files.empty()) return {};
  for (const auto& file : files) {
    if (file.empty()) return {};  // an empty slot is what "no array" means
  }
  PendingSample& owner = samples_[static_cast<std::size_t>(sample)];
  if (libraryCount() - owner.filledCount < static_cast<int>(files.size())) return {};
  std::vector<int> filled;
  std::size_t next = 0;
  // With 4 libraries, slots "a", "", "b", "" and the files x and y, x goes to slot 1 and y to slot
  // 3, and the result is {1, 3}.
  for (int i = 0; i < libraryCount() && next < files.size(); ++i) {
    std::string& slot = owner.celSlots[static_cast<std::size_t>(i)];
    if (!slot.empty()) continue;
    slot = files[next++];
    ++owner.filledCount;
    filled.push_back(i);
  }
  return filled;
}

bool PendingAffyDataset::ChangeBpmapFolder(const std::string& folder) {
  if (folder == bpmapFolder) return false;
  while (!libraries_.empty()) RemoveLibrary(libraryCount() - 1);
  ClearSamples();
  bpmapFolder = folder;
  return true;
}

bool PendingAffyDataset::ChangeCelFolder(const std::string& folder) {
  if (folder == celFolder) return false;
  ClearSamples();
  celFolder = folder;
  return true;
}

}  // namespace korvan
