/*
 * Builds the session that makes the display server show a single result file, and writes it by
 * passing DataSessionText's text to WriteFileAtomically and returning that call's result.
 */
#include "browser/data_session.h"

#include "browser/session_format.h"
#include "fileio/atomic_file.h"

namespace korvan {

std::string DataSessionText(const std::string& resultFile) {
  std::string text;
  session::AppendLine(text, session::kSessionHeader);
  session::AppendLine(text, "type=data");
  session::AppendLine(text, "[data]");
  session::AppendValue(text, session::kSrcFilename, resultFile);
  return text;
}

bool WriteDataSession(const std::string& sessionPath, const std::string& resultFile) {
  return WriteFileAtomically(sessionPath, DataSessionText(resultFile));
}

}  // namespace korvan
