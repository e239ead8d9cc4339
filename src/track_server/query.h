#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace track_server {

// The first value of key in the query of a raw request target, with %XX
// escapes decoded. A "+" stays a "+": the workbench sends names unescaped,
// and a session title may well hold one.
std::optional<std::string> query_param(std::string_view target, std::string_view key);

// %XX escapes decoded; a "%" without two hex digits after it stays.
std::string percent_decode(std::string_view s);

// Every byte that may not stand as it is in a header value (controls,
// blanks, "%", bytes above 0x7E) as %XX, so any path fits in one header.
std::string percent_encode(std::string_view bytes);

// Every byte but letters, digits and "-._~" as %XX, for a value put into a
// query of a link.
std::string url_component(std::string_view bytes);

}  // namespace track_server
