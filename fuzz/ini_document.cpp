// The ini document: what a document serialises to must read back the same,
// before and after one value is set. Domain: any bytes, 8-bit names, NUL and
// CR not before a line feed included; a value read from a line holds no line
// feed, and neither does the value set here (a set value is cut there).

#include <string>

#include "fuzz_support.h"
#include "ini/ini_document.h"
#include "ini_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using korvan::IniDocument;
  const std::string_view text = korvan_fuzz::AsText(data, size);
  const IniDocument doc = IniDocument::Parse(std::string(text));
  const auto sections = doc.SectionNames();
  const auto keys = korvan_fuzz::ProbeKeys(text);
  const auto reader = [](const IniDocument& d) {
    return [&d](const std::string& s, const std::string& k) { return d.Value(s, k); };
  };

  const IniDocument again = IniDocument::Parse(doc.Serialize());
  FUZZ_CHECK(again.SectionNames() == sections);
  FUZZ_CHECK(korvan_fuzz::ProbeValues(sections, keys, reader(again)) ==
             korvan_fuzz::ProbeValues(sections, keys, reader(doc)));

  // Setting one value changes that value and nothing else.
  IniDocument changed = IniDocument::Parse(std::string(text));
  const std::string target = sections.empty() ? std::string("added") : sections.front();
  changed.Set(target, "FuzzKey", "set value");
  const IniDocument reread = IniDocument::Parse(changed.Serialize());
  FUZZ_CHECK(reread.Value(target, "fuzzkey") == std::optional<std::string>("set value"));
  FUZZ_CHECK(korvan_fuzz::ProbeValues(sections, keys, reader(reread), target, "fuzzkey") ==
             korvan_fuzz::ProbeValues(sections, keys, reader(doc), target, "fuzzkey"));
  return 0;
}
