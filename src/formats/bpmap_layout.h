#pragma once
// The fixed parts of a BPMAP file, shared by its reader and writer.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korvan::formats::bpmap_layout {

inline constexpr std::string_view kMagic("PHT7\r\n\032\n", 8);
inline constexpr std::size_t kPackedBases = 7;
// x, y, length, bases, score, position, strand (+ MM x, y for PM/MM)
inline constexpr std::size_t kPmOnlyProbeBytes = 4 + 4 + 1 + kPackedBases + 4 + 4 + 1;
inline constexpr std::size_t kPmMmProbeBytes = kPmOnlyProbeBytes + 8;
inline constexpr std::uint32_t kPmMmMapping = 0;
inline constexpr std::uint32_t kPmOnlyMapping = 1;
inline constexpr char kBases[] = "ACGT";

}  // namespace korvan::formats::bpmap_layout
