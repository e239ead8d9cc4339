// The session-region rewrite: the input is "CHR\nSTART\nEND\n" and then the
// session text. Each line of the session stays one line, trimmed; a region
// line becomes the new region, and a type line is followed by "refresh=1".

#include <string>
#include <vector>

#include "browser/session_region.h"
#include "fuzz_support.h"
#include "text/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = korvan_fuzz::AsText(data, size);
  std::string fields[3];
  for (auto& field : fields) {
    const auto end = input.find('\n');
    if (end == std::string_view::npos) return 0;
    field = std::string(input.substr(0, end));
    input.remove_prefix(end + 1);
  }
  const std::string region = "region=" + fields[0] + ":" + fields[1] + "-" + fields[2];

  const std::string out = korvan::RewriteSessionRegion(input, fields[0], fields[1], fields[2]);
  FUZZ_CHECK(out.empty() == input.empty());
  if (out.empty()) return 0;
  FUZZ_CHECK(out.back() == '\n');

  auto lines = korvan_fuzz::SplitAt(input, '\n');
  if (lines.back().empty()) lines.pop_back();  // the last line end ends no line
  std::string expected;
  for (const auto& raw : lines) {
    const std::string line(korvan::Trim(raw, " \t\r\n"));
    if (korvan::StartsWith(line, "region")) {
      expected += region + "\n";
      continue;
    }
    expected += line + "\n";
    if (korvan::StartsWith(line, "type")) expected += "refresh=1\n";
  }
  FUZZ_CHECK(out == expected);
  return 0;
}
