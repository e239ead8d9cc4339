/*
 * Checks session names and maps them to ".ini" files in the sessions folder. resolve_session_file
 * validates the name, then resolves the folder and the file with fs::canonical and accepts the
 * file only when its parent is exactly the resolved folder.
 */
#include "names.h"

#include <filesystem>
#include <system_error>

namespace track_server {

namespace fs = std::filesystem;

bool is_valid_session_name(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes) return false;
  // Any "..", not only a whole component, is refused: "a..b" fails too.
  if (name.find("..") != std::string_view::npos) return false;
  for (char ch : name) {
    auto c = static_cast<unsigned char>(ch);
    if (ch == '/' || ch == '\\' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

std::optional<std::string> resolve_session_file(const std::string& sessions_dir, std::string_view name) {
  if (!is_valid_session_name(name)) return std::nullopt;
  std::error_code ec;
  // The folder is resolved on every call: it may be created, replaced or
  // moved while the server runs.
  fs::path dir = fs::canonical(sessions_dir, ec);
  if (ec) return std::nullopt;
  fs::path file = fs::canonical(dir / (std::string(name) + ".ini"), ec);
  // canonical fails when the file does not exist, and a link resolving outside the folder yields
  // another parent; both give nullopt.
  if (ec || file.parent_path() != dir) return std::nullopt;
  return file.string();
}

std::string file_in(const std::string& sessions_dir, const std::string& file) {
  std::filesystem::path p(file);
  return p.is_absolute() ? file : (std::filesystem::path(sessions_dir) / p).string();
}

}  // namespace track_server
