#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace track_server {

// The workbench asks the server to show a page in the browser window that
// is already open. Only the account that started the server may do that:
// the server writes a random token at start-up into a file that only this
// account can read, and takes a show request only with that token.
//
// The file is $XDG_RUNTIME_DIR/korvan/track_server-PORT-ID.token, or,
// without a runtime folder, the same name below $XDG_CONFIG_HOME (or
// ~/.config). ID is the 64-bit FNV-1a hash of the absolute sessions folder
// served (as the X-Sessions-Folder header names it, before escaping), in 16
// hexadecimal digits: two installations that used one port in turn never
// read each other's token. The workbench derives the same path from its
// port and sessions folder.
std::optional<std::string> token_file_path(int port, const std::string& served_folder);

// 32 random bytes as 64 hexadecimal digits.
std::string make_token();

// Writes the token so that it is never seen half-written or by another
// account: a new file of mode 0600 beside the final one, then renamed over
// it. The folder is made (mode 0700) when missing and must belong to this
// account. Empty on success, else what went wrong.
std::string write_token_file(const std::string& path, const std::string& token);

// Removes the file if it still holds this token (a later server may have
// replaced it).
void remove_token_file(const std::string& path, const std::string& token);

// Compares in time independent of where the texts differ.
bool same_token(std::string_view a, std::string_view b);

}  // namespace track_server
