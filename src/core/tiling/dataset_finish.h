#pragma once
// The checks a pending dataset must pass before it joins the project.

#include <optional>
#include <string>

namespace korvan {

class PendingAffyDataset;

namespace msg {
inline constexpr const char* kTooManyArrays =
    "Too many arrays selected! Please reduce the number of arrays selected or remove some arrays "
    "from the current sample.";
inline constexpr const char* kNotAGroupId = "Please specify the group id as a whole number!";
}  // namespace msg

// The largest group id of the samples; 0 when none is above 0.
int GroupCountOf(const PendingAffyDataset& dataset);

// The first failing check's message, or nothing when the dataset is complete:
// the name, then each sample in order (name, all arrays, a real group), then
// that every group from 1 to the largest has a sample.
std::optional<std::string> CheckPendingDataset(const PendingAffyDataset& dataset);

}  // namespace korvan
