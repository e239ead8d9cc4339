// The wiggle and bedGraph reader: every stretch it gives is non-empty and
// starts at 0 or later, whatever the input.

#include <string>

#include "conservation/score_tracks.h"
#include "formats/format_error.h"
#include "formats/line_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    korvan::formats::LineReader lines("scores.wig", korvan_fuzz::AsText(data, size));
    korvan::tools::ReadScoreTrack(lines, [](std::string_view chr, std::int64_t start, std::int64_t end, double) {
      FUZZ_CHECK(!chr.empty() && start >= 0 && start < end);
    });
  } catch (const korvan::formats::FormatError& error) {
    FUZZ_CHECK(error.line() >= 1);
  }
  return 0;
}
