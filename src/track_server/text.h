#pragma once

#include <string>
#include <string_view>

namespace track_server {

// Session files are 8-bit text of unknown code page. Valid UTF-8 stays as it
// is, any other byte is taken as Windows-1252, and control characters other
// than tab become U+FFFD, so what reaches the page is always valid UTF-8.
std::string to_display_text(std::string_view bytes);

// to_display_text, then & < > " ' escaped for HTML text and attributes.
std::string html_escape(std::string_view bytes);

// The folder part of a Windows or POSIX path, with its trailing separator;
// empty when the path names no folder.
std::string folder_of(std::string_view path);

// A file: URL for an absolute folder (drive letter, UNC or POSIX form);
// empty for a relative one, which a browser could not resolve.
std::string folder_url(std::string_view folder);

}  // namespace track_server
