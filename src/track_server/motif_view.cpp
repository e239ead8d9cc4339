/*
 * Builds the HTML view of one motif matrix file or of a list naming such files. build_motif_view
 * either renders a single matrix_section, or reads the list with read_text, resolves its entries
 * with list_entries against the list's folder and renders up to kMaxMatrices sections. Every file
 * read, the list and each matrix alike, appends an entry to view.files, also when reading fails. A
 * file that cannot be read or parsed becomes a "Not drawn" note in its section rather than failing
 * the whole view.
 */
#include <filesystem>

#include "file_reader.h"
#include "motif_logo.h"
#include "source_view.h"
#include "text.h"
#include "text_lines.h"

namespace track_server {

namespace {

namespace fs = std::filesystem;

// 1 MiB; a longer file comes back cut and is refused rather than parsed in part.
constexpr std::size_t kMaxMatrixBytes = std::size_t{1} << 20;
// Sections beyond this many are only counted in a closing note.
constexpr std::size_t kMaxMatrices = 200;

std::string reason(const std::string& why) { return "<p class=\"note\">Not drawn: " + html_escape(why) + ".</p>\n"; }

// The file's text, or why it cannot be shown; its stamp is recorded either way.
std::optional<std::string> read_text(const std::string& path, FileStamps& files, std::string& why) {
  auto head = read_file_head(path, kMaxMatrixBytes);
  // A failed read still records the path, with a default FileStamp.
  files.emplace_back(path, head ? head->stamp : FileStamp{});
  if (!head) {
    // The message is chosen by whether stamp_of gives a stamp for the path.
    why = stamp_of(path) ? "the file cannot be read" : "the file is missing or not a regular file";
    return std::nullopt;
  }
  if (head->cut) {
    // kMaxMatrixBytes >> 20 is 1, so the text reads "larger than 1 MiB".
    why = "the file is larger than " + std::to_string(kMaxMatrixBytes >> 20) + " MiB";
    return std::nullopt;
  }
  return std::move(head->bytes);
}

// One matrix: its name and width, its logo and that of the other strand.
std::string matrix_section(const std::string& path, FileStamps& files) {
  std::string out = "<section class=\"motif\"><h3>" + html_escape(fs::path(path).filename().string());
  std::string why;
  auto text = read_text(path, files, why);
  // A read failure is folded into a MatrixRead, so one code path puts the reason under the file
  // name.
  MatrixRead read = text ? parse_matrix(*text) : MatrixRead{std::nullopt, why};
  if (!read.matrix) return out + "</h3>\n" + reason(read.error) + "</section>\n";
  const std::size_t width = read.matrix->rows.size();
  out += " <span class=\"width\">(width " + std::to_string(width) + ")</span></h3>\n<div class=\"logos\">";
  out += render_logo_svg("forward", *read.matrix);
  out += render_logo_svg("reverse complement", reverse_complement(*read.matrix));
  return out + "</div></section>\n";
}

// The matrix files of a list: each line's text up to its first blank or
// tab, relative to the list's folder; blank and "#" lines passed over.
std::vector<std::string> list_entries(std::string_view text, const fs::path& folder) {
  std::vector<std::string> paths;
  for_each_line(text, [&](std::string_view line, std::size_t) {
    auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') return true;
    line.remove_prefix(first);
    // The name ends at the first blank or tab: the line "  sub/m1.txt  CTCF" yields "sub/m1.txt",
    // then joined to the list's folder.
    std::string_view name = line.substr(0, line.find_first_of(" \t"));
    fs::path p{std::string(name)};
    paths.push_back(p.is_absolute() ? p.string() : (folder / p).string());
    return true;
  });
  return paths;
}

}  // namespace

SourceView build_motif_view(const std::string& path, bool list) {
  SourceView view;
  view.html = "<h2>" + std::string(list ? "Logos" : "Logo") + "</h2>\n";
  if (!list) {
    view.html += matrix_section(path, view.files);
    return view;
  }
  std::string why;
  auto text = read_text(path, view.files, why);
  if (!text) {
    view.html += reason(why);
    return view;
  }
  const auto entries = list_entries(*text, fs::path(path).parent_path());
  if (entries.empty()) view.html += "<p>The list names no matrix.</p>\n";
  for (std::size_t i = 0; i < entries.size() && i < kMaxMatrices; ++i)
    view.html += matrix_section(entries[i], view.files);
  // For example 230 entries draw 200 sections and note "30 more matrices are not shown".
  if (entries.size() > kMaxMatrices)
    view.html += "<p class=\"note\">" + std::to_string(entries.size() - kMaxMatrices) + " more matrices are not shown.</p>\n";
  return view;
}

}  // namespace track_server
