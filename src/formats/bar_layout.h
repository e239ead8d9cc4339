#pragma once
// The fixed parts of a BAR file, shared by its reader and writer.

#include <cstdint>
#include <string_view>

namespace korvan::formats::bar_layout {

inline constexpr std::string_view kMagic("barr\r\n\032\n", 8);
inline constexpr std::int32_t kFloatColumn = 1;
inline constexpr std::int32_t kInt32Column = 2;
inline constexpr std::size_t kPointBytes = 8;

}  // namespace korvan::formats::bar_layout
