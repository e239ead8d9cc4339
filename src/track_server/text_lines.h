#pragma once

#include <cstddef>
#include <string_view>

namespace track_server {

// Calls fn(line, number) for each line of the text, counted from 1, without
// its LF or CR LF, while fn returns true.
template <typename Fn>
void for_each_line(std::string_view text, Fn fn) {
  std::size_t number = 0;
  while (!text.empty()) {
    std::size_t eol = text.find('\n');
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol < text.size() ? eol + 1 : eol);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!fn(line, ++number)) return;
  }
}

}  // namespace track_server
