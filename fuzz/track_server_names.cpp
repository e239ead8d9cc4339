// track_server's session-name check: a name it accepts names a file directly
// inside the sessions folder, also where a session file is a link that
// leads out of it.

#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "names.h"

namespace {

// sessions/ with one session and one link to a file beside the folder.
const std::filesystem::path& SessionsFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path sessions = korvan_fuzz::ScratchFolder() + "sessions";
    std::filesystem::create_directories(sessions);
    korvan_fuzz::WriteScratch("sessions/a.ini", "[session]\ntype=genome\n");
    korvan_fuzz::WriteScratch("outside.ini", "[session]\n");
    std::error_code ignored;
    std::filesystem::create_symlink("../outside.ini", sessions / "out.ini", ignored);
    return std::filesystem::canonical(sessions);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name = korvan_fuzz::AsText(data, size);
  if (track_server::is_valid_session_name(name)) {
    FUZZ_CHECK(!name.empty() && name.size() <= track_server::kMaxNameBytes);
    FUZZ_CHECK(name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos);
    FUZZ_CHECK(name.find("..") == std::string_view::npos);
  }
  const auto file = track_server::resolve_session_file(SessionsFolder().string(), name);
  if (file) {
    FUZZ_CHECK(track_server::is_valid_session_name(name));
    FUZZ_CHECK(std::filesystem::path(*file).parent_path() == SessionsFolder());
  }
  return 0;
}
