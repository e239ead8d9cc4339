#pragma once
// Links into the UCSC Genome Browser.

#include <string>
#include <string_view>

namespace korvan {

// base + "/cgi-bin/hgTracks?" + genome + "&position=" chr ":" start "-" end;
// the base is scheme and host without a final '/', the genome the query text
// that names organism and assembly ("org=Human&db=hg18").
std::string MakeUcscUrl(std::string_view base, std::string_view genome,
                        std::string_view chromosome, std::string_view start,
                        std::string_view end);

}  // namespace korvan
