/*
 * Joins a UCSC hgTracks link from its parts without escaping them. For example, base B,
 * "org=Human&db=hg18", "chr1", "100" and "200" give
 * B/cgi-bin/hgTracks?org=Human&db=hg18&position=chr1:100-200.
 */
#include "browser/ucsc_url.h"

namespace korvan {

std::string MakeUcscUrl(std::string_view base, std::string_view genome,
                        std::string_view chromosome, std::string_view start,
                        std::string_view end) {
  std::string url(base);
  url.append("/cgi-bin/hgTracks?").append(genome).append("&position=");
  url.append(chromosome).append(":").append(start).append("-").append(end);
  return url;
}

}  // namespace korvan
