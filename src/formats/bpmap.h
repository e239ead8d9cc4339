#pragma once
// Tiling array library (BPMAP) files, versions 1 to 3 (big-endian): per
// sequence its name, group, version and parameters, then per probe the
// cell (x, y) of its perfect match (PM) and, for PM/MM sequences, of its
// mismatch (MM), its length, packed bases, match score, position and
// strand. Version 3 marks PM-only sequences; versions 1 and 2 hold PM/MM
// sequences only.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvan::formats {

struct BpmapProbe {
  std::uint32_t x = 0, y = 0;
  std::uint32_t mmX = 0, mmY = 0;  // PM/MM sequences only
  std::string bases;               // A, C, G, T; as many as the probe's length
  float matchScore = 1.0f;
  std::uint32_t position = 0;      // the probe's first base, 0-based, as the file holds it
  std::uint8_t strand = 1;         // as the file holds it: 1 top strand, 0 bottom
  bool operator==(const BpmapProbe&) const = default;
};

struct BpmapSequence {
  std::string name;     // the chromosome
  std::string group;    // often the organism
  std::string version;  // often the assembly
  std::vector<std::pair<std::string, std::string>> parameters;
  bool pmOnly = false;
  std::vector<BpmapProbe> probes;
};

struct BpmapFile {
  int version = 3;  // 1, 2 or 3
  std::vector<BpmapSequence> sequences;
};

// A probe record holds at most this many bases (seven packed bytes).
inline constexpr std::size_t kBpmapMaxBases = 28;

// A count or length the remaining bytes cannot hold, a file cut short or
// any other layout throws FormatError naming the file and the byte.
BpmapFile ReadBpmap(const std::string& path);
BpmapFile ParseBpmap(const std::string& name, std::string_view bytes);

}  // namespace korvan::formats
