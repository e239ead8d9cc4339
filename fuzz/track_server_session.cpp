// track_server's session reader and its page: no "<" from the file or the
// name may reach the page unescaped. The page of the file with every "<"
// replaced by another byte must hold as many "<" as the page of the file.
// That byte must mean nothing to the reader or the page either, as "<"
// means nothing: not a letter or digit (a letter before ":\" makes a file
// name absolute, and its folder a link), not a blank, bracket, "=", ";" or
// "#", not a path separator and not a byte above 0x7F.

#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "html.h"
#include "ini.h"
#include "session.h"

namespace {

constexpr std::string_view kName = "s<fuzzname>";

std::string PageOf(std::string_view text) {
  const track_server::IniDocument doc = track_server::parse_ini(text);
  if (doc.binary) return track_server::render_message_page("Not a session file", text);
  return track_server::render_session_page(kName, track_server::build_session(doc));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = korvan_fuzz::AsText(data, size);
  const std::string page = PageOf(text);
  std::string plain(text);
  std::replace(plain.begin(), plain.end(), '<', '!');
  const std::string plainPage = PageOf(plain);
  FUZZ_CHECK(std::count(page.begin(), page.end(), '<') ==
             std::count(plainPage.begin(), plainPage.end(), '<'));
  FUZZ_CHECK(page.find("<fuzzname") == std::string::npos);
  return 0;
}
