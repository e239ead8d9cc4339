/*
 * Turns sample column names into file-safe names and into replicate groups. GroupsByReplicateName
 * reduces each name to a stem with ReplicateStem and numbers the distinct stems in order of first
 * appearance, so names with the same stem share a group.
 */
#include "arrays/array_groups.h"

#include <algorithm>
#include <cctype>

namespace korvan::tools {

namespace {

// NAME without a trailing replicate number and the separator or "rep"/"r"
// before it; NAME itself when nothing would be left.
std::string ReplicateStem(const std::string& name) {
  std::size_t end = name.size();
  while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
  // A name with no trailing digits, or made of digits only, is its own stem.
  if (end == name.size() || end == 0) return name;
  const auto endsWith = [&](const char* word) {
    const std::size_t n = std::char_traits<char>::length(word);
    if (end < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
      // "rep" and "r" match in any letter case; the stems themselves are compared
      // case-sensitively.
      if (std::tolower(static_cast<unsigned char>(name[end - n + i])) != word[i]) return false;
    }
    return true;
  };
  if (endsWith("rep")) {
    end -= 3;
  } else if (endsWith("r") && end >= 2 && !std::isalpha(static_cast<unsigned char>(name[end - 2]))) {
    end -= 1;
  }
  while (end > 0 && (name[end - 1] == '_' || name[end - 1] == '-' || name[end - 1] == '.')) --end;
  return end == 0 ? name : name.substr(0, end);
}

}  // namespace

std::string FileSafeName(const std::string& name) {
  std::string safe = name;
  for (char& c : safe) {
    const bool kept = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    if (!kept) c = '_';
  }
  return safe;
}

std::vector<int> GroupsByReplicateName(const std::vector<std::string>& names) {
  std::vector<std::string> stems;
  std::vector<int> groups;
  for (const auto& name : names) {
    const std::string stem = ReplicateStem(name);
    const auto found = std::find(stems.begin(), stems.end(), stem);
    // The group is the stem's position plus 1, found by a linear search; e.g. ChIP1, input1,
    // ChIP_2 give 1, 2, 1.
    groups.push_back(static_cast<int>(found - stems.begin()) + 1);
    if (found == stems.end()) stems.push_back(stem);
  }
  return groups;
}

}  // namespace korvan::tools
