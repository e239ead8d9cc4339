/*
 * Checks a pending dataset before it joins the project and returns the first problem as a message.
 * The name must be usable as a file name. Each sample needs an alias, one filled slot per library
 * and a group id other than 0. Every group id from 1 up to the largest must have at least one
 * sample.
 */
#include "tiling/dataset_finish.h"

#include <algorithm>
#include <set>

#include "text/text.h"
#include "tiling/pending_dataset.h"

namespace korvan {

namespace {

// The name becomes a file name; it must not leave its folder or hold what a
// file name or a quoted command-line argument cannot.
bool UsableAsFileName(const std::string& name) {
  if (Trim(name).empty()) return false;
  // A slash or backslash would leave the folder and a double quote would end a quoted argument;
  // ".." is refused anywhere in the name.
  if (name.find_first_of("/\\\"") != std::string::npos) return false;
  if (name.find("..") != std::string::npos) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

}  // namespace

int GroupCountOf(const PendingAffyDataset& dataset) {
  int largest = 0;
  for (const auto& sample : dataset.samples()) largest = std::max(largest, sample.groupId);
  return largest;
}

std::optional<std::string> CheckPendingDataset(const PendingAffyDataset& dataset) {
  if (dataset.name.empty()) return "Please specify a name for the dataset!";
  if (!UsableAsFileName(dataset.name)) {
    return "Please specify a dataset name that can be used as a file name!";
  }
  const int libraries = dataset.libraryCount();
  // k numbers the samples from 1 for the message.
  int k = 0;
  for (const auto& sample : dataset.samples()) {
    ++k;
    if (sample.alias.empty()) return Sprintf("Sample %d has no name!", k);
    if (sample.filledCount != libraries) {
      return Sprintf("Sample %s has fewer than %d arrays!", sample.alias.c_str(), libraries);
    }
    if (sample.groupId == 0) {
      return Sprintf("Sample %s has group id 0! Group ids start at 1.", sample.alias.c_str());
    }
  }
  std::set<int> groups;
  for (const auto& sample : dataset.samples()) groups.insert(sample.groupId);
  const int largest = GroupCountOf(dataset);
  // For group ids {1, 3} the largest is 3, and the loop reports group 2.
  for (int g = 1; g <= largest; ++g) {
    if (!groups.contains(g)) {
      return Sprintf(
          "Group %d has no sample! Please respecify group ids so that group 1, 2, etc. each has "
          "at least one sample!",
          g);
    }
  }
  return std::nullopt;
}

}  // namespace korvan
