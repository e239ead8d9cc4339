#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace track_server {

inline constexpr std::size_t kMaxNameBytes = 200;  // leaves room for ".ini" in a 255-byte file name

// A session name may only name a file directly inside the sessions folder:
// not empty, not too long, and free of "/", "\\", "..", NUL and control
// characters.
bool is_valid_session_name(std::string_view name);

// The real path of NAME ".ini" when the name is valid and the file, after
// resolving every symbolic link, lies directly in the sessions folder.
std::optional<std::string> resolve_session_file(const std::string& sessions_dir, std::string_view name);

// A file a session names: an absolute path as it is, a relative one taken
// from the sessions folder.
std::string file_in(const std::string& sessions_dir, const std::string& file);

}  // namespace track_server
