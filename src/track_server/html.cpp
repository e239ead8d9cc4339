/*
 * Builds the server's HTML pages as strings and provides the text of the live-reload script. Every
 * page goes through page(), which inlines the stylesheet and, for session pages only, adds a
 * script tag pointing at kLiveScriptPath. A session page combines the session's header fields, the
 * optional GenomeView (notes, navigation links, ruler, panels), an optional ready-made picture,
 * the track table and notes about input that was cut. Text taken from sessions is escaped with
 * html_escape, while SVG panels and the picture are inserted as given.
 */
#include "html.h"

#include "query.h"
#include "text.h"

namespace track_server {

namespace {

// This single stylesheet is inlined into every page, so the class names it styles have to match
// the ones the page and SVG markup actually use, such as note, frame and signal.
constexpr std::string_view kStyle =
    "body{font-family:sans-serif;margin:1.5em}"
    "table{border-collapse:collapse}"
    "th,td{border:1px solid #bbb;padding:.25em .6em;text-align:left}"
    "th{background:#eee}.note{color:#8a4b00}"
    "nav{margin:.6em 0}nav a{margin-right:.8em}nav form{display:inline}"
    "svg{display:block}svg text{font:11px sans-serif;fill:#333}svg .title{font-weight:bold}"
    ".frame{fill:none;stroke:#ccc}.zero,.rule{stroke:#999}.signal{fill:none;stroke:#1f5fa8;stroke-width:1}"
    "svg .empty{fill:#8a4b00}.intron{stroke:#2d3e6e}.cds,.utr{fill:#2d3e6e}svg .gene-name{font-size:10px}"
    ".strand-rule{stroke:#e4e4e4}.density{fill:#5a6a9a}.conservation{fill:none;stroke:#2a7d3a}"
    ".gc{fill:none;stroke:#8a4b00}.chrom-end{stroke:#c00;stroke-dasharray:3 2}"
    "svg .b-a{fill:#1a9641}svg .b-c{fill:#2b5fb8}svg .b-g{fill:#d98200}svg .b-t{fill:#c8102e}svg .b-n{fill:#888}"
    ".bases text{font-family:monospace;font-weight:bold}"
    ".logos{display:flex;flex-wrap:wrap;gap:1.5em}.logos svg{display:inline-block}h3 .width{font-weight:normal}"
    ".series{fill:none;stroke:#1f5fa8;stroke-width:1.5}";

// The script is served as text through live_script(). It does nothing in browsers without
// EventSource, and the server can end the channel by sending a 'close' event.
constexpr std::string_view kLiveScript =
    "// Keeps one live channel to the server; the workbench shows its next page\n"
    "// here instead of opening another window. Only this server's own session\n"
    "// pages are followed.\n"
    "(function () {\n"
    "  if (!window.EventSource) return;\n"
    "  var events = new EventSource('/events');\n"
    "  events.addEventListener('show', function (e) {\n"
    "    if (typeof e.data === 'string' && e.data.indexOf('/session?') === 0) window.location.assign(e.data);\n"
    "  });\n"
    "  events.addEventListener('close', function () { events.close(); });\n"
    "})();\n";

// Only render_session_page passes live = true, so only session pages load the script.
std::string page(std::string_view title, const std::string& body, bool live = false) {
  std::string out = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>";
  out += html_escape(title);
  out += "</title><style>";
  out += kStyle;
  out += "</style>";
  if (live) out += "<script src=\"" + std::string(kLiveScriptPath) + "\"></script>";
  out += "</head><body>\n";
  out += body;
  out += "</body></html>\n";
  return out;
}

// The cell is empty when the path has no folder, plain escaped text when folder_url gives no
// address, and otherwise a link.
std::string folder_cell(std::string_view path) {
  std::string folder = folder_of(path);
  if (folder.empty()) return {};
  std::string url = folder_url(folder);
  if (url.empty()) return html_escape(folder);
  return "<a href=\"" + html_escape(url) + "\">" + html_escape(folder) + "</a>";
}

void add_row(std::string& out, std::string_view label, const std::string& cell) {
  out += "<tr><th>";
  out += label;
  out += "</th><td>";
  out += cell;
  out += "</td></tr>\n";
}

void add_tracks(std::string& out, const Session& s, const GenomeView* view) {
  out += "<h2>Tracks</h2>\n";
  if (s.tracks.empty()) {
    out += "<p>This session has no tracks.</p>\n";
    return;
  }
  out += "<table><tr><th>#</th><th>Title</th><th>Type</th><th>File</th><th>Folder</th>";
  if (view) out += "<th>Shown</th>";
  out += "</tr>\n";
  for (std::size_t i = 0; i < s.tracks.size(); ++i) {
    const Track& t = s.tracks[i];
    out += "<tr><td>" + std::to_string(t.number) + "</td><td>" + html_escape(t.title) + "</td><td>" +
           html_escape(t.type) + "</td><td>" + html_escape(t.file) + "</td><td>" + folder_cell(t.file) + "</td>";
    if (view) {
      // The index into not_drawn assumes the view was built from this same session, which gives
      // one entry per track.
      const std::string& why = view->not_drawn[i];
      out += "<td>" + (why.empty() ? std::string("drawn above") : "<span class=\"note\">" + html_escape(why) + "</span>") +
             "</td>";
    }
    out += "</tr>\n";
  }
  out += "</table>\n";
}

// The label is inserted unescaped, so callers pass ready HTML such as arrow entities. The query
// values are URL-encoded first, and the whole href is then HTML-escaped, which turns the '&' into
// "&amp;" inside the attribute.
std::string region_link(std::string_view name, const GenomeRegion& r, std::string_view label) {
  std::string href = "/session?name=" + url_component(name) + "&region=" + url_component(format_region(r));
  return "<a href=\"" + html_escape(href) + "\">" + std::string(label) + "</a>";
}

// Plain links and a form, so the view moves without any script; each adds
// "region=" to the address and leaves the session file as it is.
void add_navigation(std::string& out, std::string_view name, const GenomeRegion& r) {
  out += "<nav>";
  out += region_link(name, pan_left(r), "&#8592; left");
  out += region_link(name, zoom_in(r), "zoom in &#215;3");
  out += region_link(name, zoom_out(r), "zoom out &#215;3");
  out += region_link(name, pan_right(r), "right &#8594;");
  // The form sends the same name and region parameters as the links, so a typed region arrives at
  // /session exactly as a clicked one does.
  out += "<form method=\"get\" action=\"/session\"><input type=\"hidden\" name=\"name\" value=\"" +
         html_escape(name) + "\"><input name=\"region\" size=\"28\" value=\"" + html_escape(format_region(r)) +
         "\"> <button type=\"submit\">Go</button></form>";
  out += "</nav>\n";
}

void add_view(std::string& out, std::string_view name, const GenomeView& view) {
  for (const auto& note : view.notes) out += "<p class=\"note\">" + html_escape(note) + "</p>\n";
  add_navigation(out, name, view.region);
  out += "<div class=\"view\">\n" + view.ruler + "\n";
  for (const auto& panel : view.panels) out += panel + "\n";
  out += "</div>\n";
}

// The note lambda does not escape its text, and every text passed to it here is built only from
// fixed wording and numbers.
void add_notes(std::string& out, const Session& s) {
  auto note = [&](const std::string& text) { out += "<p class=\"note\">" + text + "</p>\n"; };
  if (s.bytes_cut || s.lines_cut) note("The session file is too large; only its first part was read.");
  if (s.long_lines > 0) note(std::to_string(s.long_lines) + " overlong line(s) were cut short.");
  if (s.tracks_not_shown > 0) note(std::to_string(s.tracks_not_shown) + " more track(s) are not shown.");
}

}  // namespace

std::string render_session_page(std::string_view name, const Session& s, const GenomeView* view,
                                const std::string* picture) {
  std::string body = "<h1>Session " + html_escape(name) + "</h1>\n<table>\n";
  // An empty type shows "not given" instead of an empty cell.
  add_row(body, "Type", s.type.empty() ? "<em>not given</em>" : html_escape(s.type));
  if (s.region) add_row(body, "Region", html_escape(*s.region));
  if (s.num_tracks) add_row(body, "Tracks declared", html_escape(*s.num_tracks));
  if (s.type == "motif") add_row(body, "Content", s.multiple_motifs ? "matrix list" : "single matrix");
  if (s.source) {
    add_row(body, "Source file", html_escape(*s.source));
    add_row(body, "Folder", folder_cell(*s.source));
  }
  body += "</table>\n";
  if (view) add_view(body, name, *view);
  if (picture) body += *picture;
  // Genome sessions always get the table, even with no tracks, so it can say so; other sessions
  // get it only when they have tracks.
  if (s.type == "genome" || !s.tracks.empty()) add_tracks(body, s, view);
  add_notes(body, s);
  return page("Session " + std::string(name), body, true);
}

std::string render_message_page(std::string_view title, std::string_view message) {
  // The message page is built without the live script.
  return page(title, "<h1>" + html_escape(title) + "</h1>\n<p>" + html_escape(message) + "</p>\n");
}

std::string render_index_page(std::string_view sessions_folder) {
  return page("track_server",
              "<h1>track_server</h1>\n<p>The Korvan display server. It shows the browser session files of "
              "its sessions folder: open <code>/session?name=NAME</code> to see the session NAME.</p>\n"
              "<p>Sessions folder: <code>" +
                  html_escape(sessions_folder) + "</code></p>\n");
}

std::string_view live_script() { return kLiveScript; }

}  // namespace track_server
