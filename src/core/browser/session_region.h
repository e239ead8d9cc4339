#pragma once
// Pointing an existing session at another region.

#include <string>
#include <string_view>

namespace korvan {

// The session text with every line trimmed, the line that begins with
// "region" replaced by "region=CHR:START-END", and a "refresh=1" line after
// every line that begins with "type" (so that the server redraws each
// track). Earlier refresh lines stay. Every line ends with LF.
std::string RewriteSessionRegion(std::string_view text, std::string_view chromosome,
                                 std::string_view start, std::string_view end);

}  // namespace korvan
