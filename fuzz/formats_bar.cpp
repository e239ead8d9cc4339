// The BAR reader on any bytes: it refuses or decodes without reading past
// the input, and a decoded signal written as version 2.0 decodes to the
// same sequences, positions and values (compared by their bits).

#include <bit>
#include <string>

#include "formats/bar.h"
#include "formats/files.h"
#include "formats/format_error.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvan::formats::BarFile bar;
  try {
    bar = korvan::formats::ParseBar("input.bar", korvan_fuzz::AsText(data, size));
  } catch (const korvan::formats::FormatError&) {
    return 0;
  }
  const std::string path = korvan_fuzz::ScratchFolder() + "written.bar";
  {
    korvan::formats::FileWriter out(path);
    korvan::formats::WriteBar(out, bar);
    out.Close();
  }
  const auto again = korvan::formats::ReadBar(path);
  FUZZ_CHECK(again.version == 2.0f && again.tags == bar.tags);
  FUZZ_CHECK(again.sequences.size() == bar.sequences.size());
  for (std::size_t s = 0; s < bar.sequences.size(); ++s) {
    const auto& a = bar.sequences[s];
    const auto& b = again.sequences[s];
    FUZZ_CHECK(a.name == b.name && a.version == b.version && a.positions == b.positions);
    FUZZ_CHECK(a.values.size() == b.values.size());
    for (std::size_t i = 0; i < a.values.size(); ++i) {
      FUZZ_CHECK(std::bit_cast<std::uint32_t>(a.values[i]) == std::bit_cast<std::uint32_t>(b.values[i]));
    }
  }
  return 0;
}
