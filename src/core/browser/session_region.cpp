/*
 * Rewrites a session's text line by line. Each line is trimmed and re-ended with LF, every line
 * starting with "region" becomes the given region line, and a "refresh=1" line follows each line
 * starting with "type". Empty lines are kept as empty lines.
 */
#include "browser/session_region.h"

#include "browser/session_format.h"
#include "text/text.h"

namespace korvan {

std::string RewriteSessionRegion(std::string_view text, std::string_view chromosome,
                                 std::string_view start, std::string_view end) {
  std::string region = "region=";
  region.append(chromosome).append(":").append(start).append("-").append(end);

  std::string out;
  out.reserve(text.size() + 64);
  while (!text.empty()) {
    const auto lineEnd = text.find('\n');
    const std::string_view line = Trim(text.substr(0, lineEnd), " \t\r\n");
    // A last line without LF is still processed and gains one.
    text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);

    if (StartsWith(line, "region")) {
      // Every line that starts with "region" is replaced, not just the first one.
      session::AppendLine(out, region);
    } else {
      session::AppendLine(out, line);
      // For example, "type=bed\r\n" becomes "type=bed\nrefresh=1\n".
      if (StartsWith(line, "type")) session::AppendLine(out, "refresh=1");
    }
  }
  return out;
}

}  // namespace korvan
