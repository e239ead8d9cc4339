#pragma once
// Probing an ini text whose keys are not known in advance: the names that
// stand before a "=" on its lines, and the values every section gives them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "text/text.h"

namespace korvan_fuzz {

inline std::vector<std::string> ProbeKeys(std::string_view text) {
  constexpr std::size_t kMaxKeys = 32;  // enough to reach every kind of line
  std::vector<std::string> keys;
  for (const auto& line : SplitAt(text, '\n')) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    keys.emplace_back(korvan::Trim(std::string_view(line).substr(0, equals), " \t\r"));
    if (keys.size() == kMaxKeys) break;
  }
  return keys;
}

// Read(section, key) for every pair, sections outermost; skips the one pair
// that was set on purpose.
template <typename Reader>
std::vector<std::optional<std::string>> ProbeValues(const std::vector<std::string>& sections,
                                                    const std::vector<std::string>& keys,
                                                    Reader read, std::string_view skipSection = {},
                                                    std::string_view skipKey = {}) {
  std::vector<std::optional<std::string>> values;
  for (const auto& section : sections) {
    for (const auto& key : keys) {
      if (korvan::ToLower(section) == korvan::ToLower(skipSection) &&
          korvan::ToLower(key) == korvan::ToLower(skipKey)) {
        continue;
      }
      values.push_back(read(section, key));
    }
  }
  return values;
}

}  // namespace korvan_fuzz
