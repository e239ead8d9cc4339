#include "matrix/matrix_lines.h"

#include "fileio/atomic_file.h"

namespace korvan {

namespace {
constexpr const char* kCannotOpen = "Unable to open file";
// The matrix files come from a reader with a 1000-byte buffer: 999
// characters and the terminator per read.
constexpr std::size_t kPieceLength = 999;
}  // namespace

std::vector<std::string> SplitMatrixLines(std::string_view content) {
  std::vector<std::string> lines;
  std::string piece;
  auto finish = [&] {
    lines.push_back(piece.substr(0, piece.find_first_of("\r\n")));
    piece.clear();
  };
  for (std::size_t i = 0; i < content.size(); ++i) {
    // Text mode: CR LF is read as LF.
    if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') continue;
    piece.push_back(content[i]);
    if (content[i] == '\n' || piece.size() == kPieceLength) finish();
  }
  if (!piece.empty()) finish();
  return lines;
}

std::optional<std::vector<std::string>> ReadMatrixLines(const std::string& path, Platform& platform) {
  std::string content;
  if (!ReadWholeFile(path, content)) {
    platform.message(kCannotOpen);
    return std::nullopt;
  }
  return SplitMatrixLines(content);
}

}  // namespace korvan
