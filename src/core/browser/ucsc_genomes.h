#pragma once
// The organism and assembly queries offered for UCSC links, in the order the
// Default Browser dialog lists them.

#include <array>
#include <string_view>

namespace korvan {

inline constexpr int kUcscGenomeCount = 37;

const std::array<std::string_view, kUcscGenomeCount>& UcscGenomes();

}  // namespace korvan
