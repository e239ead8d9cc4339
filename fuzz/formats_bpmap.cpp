// The BPMAP reader on any bytes: it refuses or decodes without reading past
// the input, and a decoded file written again decodes to the same
// sequences and probes.

#include <string>

#include "formats/bpmap.h"
#include "formats/bpmap_writer.h"
#include "formats/format_error.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvan::formats;
  BpmapFile bpmap;
  try {
    bpmap = ParseBpmap("input.bpmap", korvan_fuzz::AsText(data, size));
  } catch (const FormatError&) {
    return 0;
  }
  const BpmapFile again = ParseBpmap("written.bpmap", BpmapBytes(bpmap));
  FUZZ_CHECK(again.version == bpmap.version && again.sequences.size() == bpmap.sequences.size());
  for (std::size_t s = 0; s < bpmap.sequences.size(); ++s) {
    const auto& a = bpmap.sequences[s];
    const auto& b = again.sequences[s];
    FUZZ_CHECK(a.name == b.name && a.group == b.group && a.version == b.version &&
               a.parameters == b.parameters && a.pmOnly == b.pmOnly && a.probes.size() == b.probes.size());
    for (std::size_t p = 0; p < a.probes.size(); ++p) {
      auto x = a.probes[p], y = b.probes[p];
      // A NaN score never equals itself; compare the rest.
      if (x.matchScore != x.matchScore && y.matchScore != y.matchScore) x.matchScore = y.matchScore = 0;
      FUZZ_CHECK(x == y);
    }
  }
  return 0;
}
