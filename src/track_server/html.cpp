#include "html.h"

#include "text.h"

namespace track_server {

namespace {

constexpr std::string_view kStyle =
    "body{font-family:sans-serif;margin:1.5em}"
    "table{border-collapse:collapse}"
    "th,td{border:1px solid #bbb;padding:.25em .6em;text-align:left}"
    "th{background:#eee}.note{color:#8a4b00}";

std::string page(std::string_view title, const std::string& body) {
  std::string out = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>";
  out += html_escape(title);
  out += "</title><style>";
  out += kStyle;
  out += "</style></head><body>\n";
  out += body;
  out += "</body></html>\n";
  return out;
}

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

void add_tracks(std::string& out, const Session& s) {
  out += "<h2>Tracks</h2>\n";
  if (s.tracks.empty()) {
    out += "<p>This session has no tracks.</p>\n";
    return;
  }
  out += "<table><tr><th>#</th><th>Title</th><th>Type</th><th>File</th><th>Folder</th></tr>\n";
  for (const auto& t : s.tracks) {
    out += "<tr><td>" + std::to_string(t.number) + "</td><td>" + html_escape(t.title) + "</td><td>" +
           html_escape(t.type) + "</td><td>" + html_escape(t.file) + "</td><td>" + folder_cell(t.file) +
           "</td></tr>\n";
  }
  out += "</table>\n";
}

void add_notes(std::string& out, const Session& s) {
  auto note = [&](const std::string& text) { out += "<p class=\"note\">" + text + "</p>\n"; };
  if (s.bytes_cut || s.lines_cut) note("The session file is too large; only its first part was read.");
  if (s.long_lines > 0) note(std::to_string(s.long_lines) + " overlong line(s) were cut short.");
  if (s.tracks_not_shown > 0) note(std::to_string(s.tracks_not_shown) + " more track(s) are not shown.");
}

}  // namespace

std::string render_session_page(std::string_view name, const Session& s) {
  std::string body = "<h1>Session " + html_escape(name) + "</h1>\n<table>\n";
  add_row(body, "Type", s.type.empty() ? "<em>not given</em>" : html_escape(s.type));
  if (s.region) add_row(body, "Region", html_escape(*s.region));
  if (s.num_tracks) add_row(body, "Tracks declared", html_escape(*s.num_tracks));
  if (s.type == "motif") add_row(body, "Content", s.multiple_motifs ? "matrix list" : "single matrix");
  if (s.source) {
    add_row(body, "Source file", html_escape(*s.source));
    add_row(body, "Folder", folder_cell(*s.source));
  }
  body += "</table>\n";
  if (s.type == "genome" || !s.tracks.empty()) add_tracks(body, s);
  add_notes(body, s);
  return page("Session " + std::string(name), body);
}

std::string render_message_page(std::string_view title, std::string_view message) {
  return page(title, "<h1>" + html_escape(title) + "</h1>\n<p>" + html_escape(message) + "</p>\n");
}

std::string render_index_page(std::string_view sessions_folder) {
  return page("track_server",
              "<h1>track_server</h1>\n<p>The Korvan display server. It shows the browser session files of "
              "its sessions folder: open <code>/session?name=NAME</code> to see the session NAME.</p>\n"
              "<p>Sessions folder: <code>" +
                  html_escape(sessions_folder) + "</code></p>\n");
}

}  // namespace track_server
