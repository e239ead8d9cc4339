/*
 * Builds the HTML for a data file. It reads at most 4 MiB from the start of the file and answers
 * with a note when the file is missing, unreadable or binary. Otherwise it shows the plot when one
 * can be drawn, then the table, then a note when the byte cap or the row cap cut the table short.
 */
#include "data_table.h"
#include "file_reader.h"
#include "source_view.h"
#include "text.h"

namespace track_server {

namespace {

constexpr std::size_t kMaxDataBytes = std::size_t{4} << 20;

std::string table_html(const DataTable& t) {
  std::string out = "<table class=\"data\">\n";
  if (!t.header.empty()) {
    out += "<tr>";
    for (const auto& cell : t.header) out += "<th>" + html_escape(cell) + "</th>";
    out += "</tr>\n";
  }
  for (const auto& row : t.rows) {
    out += "<tr>";
    for (const auto& cell : row) out += "<td>" + html_escape(cell) + "</td>";
    out += "</tr>\n";
  }
  return out + "</table>\n";
}

}  // namespace

SourceView build_data_view(const std::string& path) {
  SourceView view;
  auto head = read_file_head(path, kMaxDataBytes);
  // The path is listed in view.files even when the read fails; it then carries an empty stamp.
  view.files.emplace_back(path, head ? head->stamp : FileStamp{});
  if (!head) {
    // If stat still finds a regular file, the failure lay in reading it; otherwise the path is
    // missing or is something else.
    view.html = "<p class=\"note\">Not drawn: " +
                std::string(stamp_of(path) ? "the file cannot be read" : "the file is missing or not a regular file") +
                ".</p>\n";
    return view;
  }
  // A NUL byte is taken as the mark of binary content.
  if (head->bytes.find('\0') != std::string::npos) {
    view.html = "<p class=\"note\">Not drawn: the file holds binary data, not a table.</p>\n";
    return view;
  }
  const DataTable table = parse_data_table(head->bytes);
  if (std::string plot = render_data_plot_svg(table); !plot.empty()) view.html += "<h2>Plot</h2>\n" + plot + "\n";
  view.html += "<h2>Table</h2>\n";
  if (table.rows.empty()) view.html += "<p>The file holds no rows.</p>\n";
  else view.html += table_html(table);
  if (head->cut || table.rows_cut)
    view.html += "<p class=\"note\">The table is longer; only its first " + std::to_string(table.rows.size()) +
                 " rows are shown.</p>\n";
  return view;
}

}  // namespace track_server
