#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace track_server {

// The first value of key in the query of a raw request target, with %XX
// escapes decoded. A "+" stays a "+": the workbench sends names unescaped,
// and a session title may well hold one.
std::optional<std::string> query_param(std::string_view target, std::string_view key);

}  // namespace track_server
