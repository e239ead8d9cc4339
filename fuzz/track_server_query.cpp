// track_server's query parsing: the input is a request target, a NUL byte
// and a key. Encoding any bytes for a header and decoding them gives them
// back.

#include <string>

#include "fuzz_support.h"
#include "query.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = korvan_fuzz::AsText(data, size);
  const auto nul = input.find('\0');
  const std::string_view target = input.substr(0, nul);
  const std::string_view key = nul == std::string_view::npos ? "name" : input.substr(nul + 1);
  track_server::query_param(target, key);

  const std::string encoded = track_server::percent_encode(input);
  for (const char c : encoded) {
    const auto byte = static_cast<unsigned char>(c);
    FUZZ_CHECK(byte > 0x20 && byte < 0x7F);
  }
  FUZZ_CHECK(track_server::percent_decode(encoded) == input);
  return 0;
}
