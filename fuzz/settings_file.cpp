// The project settings file: a dialog's OK stores its keys in one batch; a
// later project reads them back, and every other saved value stays as it was.
// Domain: any bytes in the file; the values stored hold no line feed, as no
// value a dialog stores does (a text is stored line by line).

#include <string>

#include "fuzz_support.h"
#include "ini/ini_document.h"
#include "ini_probe.h"
#include "project/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = korvan_fuzz::AsText(data, size);
  const std::string path = korvan_fuzz::WriteScratch("w.kvs.dd", text);
  const auto sections = korvan::IniDocument::Parse(std::string(text)).SectionNames();
  const auto keys = korvan_fuzz::ProbeKeys(text);
  const std::string target = sections.empty() ? std::string("Dialog") : sections.front();
  const std::string value = "C:\\some folder\\ a=b ;c";

  korvan::ProjectSettingsFile settings;
  settings.Bind(path);
  const auto readFrom = [](korvan::ProjectSettingsFile& file) {
    return [&file](const std::string& s, const std::string& k) { return file.Read(s, k); };
  };
  const auto before = korvan_fuzz::ProbeValues(sections, keys, readFrom(settings), target, "Path");
  {
    korvan::ProjectSettingsFile::Batch batch(settings);
    settings.Write(target, "Path", value);
    settings.Write("Fuzz Options", "Count", "12");
  }
  FUZZ_CHECK(settings.saves() == 1);

  korvan::ProjectSettingsFile later;
  later.Bind(path);
  FUZZ_CHECK(later.Read(target, "path") == std::optional<std::string>(value));
  FUZZ_CHECK(later.Read("fuzz options", "count") == std::optional<std::string>("12"));
  FUZZ_CHECK(korvan_fuzz::ProbeValues(sections, keys, readFrom(later), target, "Path") == before);
  return 0;
}
