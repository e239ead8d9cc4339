#pragma once
// Samples and groups of a tiling dataset made from a table's columns.

#include <string>
#include <vector>

namespace korvan::tools {

// A column name fit for a file name: letters, digits, '.', '_' and '-'
// kept, anything else '_'.
std::string FileSafeName(const std::string& name);

// The group (from 1) of each named array: arrays whose names differ only by
// a trailing replicate number ("ChIP1", "ChIP_2", "input.rep1") share a
// group; groups are numbered in the order they first appear.
std::vector<int> GroupsByReplicateName(const std::vector<std::string>& names);

}  // namespace korvan::tools
