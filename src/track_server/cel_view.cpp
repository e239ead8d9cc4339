/*
 * Builds the page section for a CEL file. After checking that the file exists and is of plausible
 * size, it reads the array and shows its layout, cell counts and grey scale in a table. It then
 * embeds the picture from picture_of as a base64 BMP data URI. A missing or oversized file, a
 * format error or an empty picture each become a note in the HTML, and the file's stamp is
 * recorded in every case.
 */
#include <algorithm>
#include <cstdio>

#include "cel_image.h"
#include "file_reader.h"
#include "formats/format_error.h"
#include "source_view.h"
#include "text.h"

namespace track_server {

namespace {

// A large scanned array is some 70 MB; anything far beyond is no CEL file.
constexpr off_t kMaxCelBytes = off_t{1} << 30;
// Small arrays are drawn larger, each pixel a square.
constexpr int kShownSide = 512;

const char* layout_name(korvan::formats::CelFormat format) {
  switch (format) {
    case korvan::formats::CelFormat::Text3: return "text, version 3";
    case korvan::formats::CelFormat::Binary4: return "binary, version 4";
    case korvan::formats::CelFormat::Generic: return "generic";
  }
  // Reached only for a value outside the listed layouts.
  return "";
}

std::string row(const std::string& name, const std::string& value) {
  return "<tr><th>" + name + "</th><td>" + value + "</td></tr>\n";
}

std::string number(double value) {
  char text[32];
  // Four significant digits for the grey-scale bounds.
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

}  // namespace

SourceView build_cel_view(const std::string& path) {
  SourceView view;
  const auto stamp = stamp_of(path);
  // Recorded even when missing, with an empty stamp.
  view.files.emplace_back(path, stamp ? *stamp : FileStamp{});
  if (!stamp) {
    view.html = "<p class=\"note\">Not drawn: the file is missing or not a regular file.</p>\n";
    return view;
  }
  if (stamp->size > kMaxCelBytes) {
    view.html = "<p class=\"note\">Not drawn: the file is too large for a CEL file.</p>\n";
    return view;
  }
  korvan::formats::CelFile cel;
  try {
    // Only FormatError is turned into a note; other exceptions from ReadCel pass to the caller.
    cel = korvan::formats::ReadCel(path);
  } catch (const korvan::formats::FormatError& error) {
    view.html = "<p class=\"note\">Not drawn: " + html_escape(error.what()) + "</p>\n";
    return view;
  }
  const CelPicture picture = picture_of(cel);
  view.html = "<h2>Array</h2>\n<table>\n" + row("Layout", layout_name(cel.format)) +
              row("Cells", std::to_string(cel.cols) + " columns &times; " + std::to_string(cel.rows) + " rows") +
              row("Masked cells", std::to_string(cel.masks.size()) + " (red)") +
              row("Outlier cells", std::to_string(cel.outliers.size()) + " (blue)") +
              row("Grey scale", "log2 intensity " + number(picture.low) + " (black) to " + number(picture.high) +
                                    " (white), " + std::to_string(picture.cells_per_side) + " &times; " +
                                    std::to_string(picture.cells_per_side) + " cells a pixel") +
              "</table>\n";
  // Empty pixels mean picture_of refused the grid. The table above is still shown, with bounds of
  // 0.
  if (picture.pixels.empty()) {
    view.html += "<p class=\"note\">Not drawn: the array holds no cells.</p>\n";
    return view;
  }
  // Small pictures are scaled up by a whole factor to about kShownSide: 100 × 80 pixels get zoom 5
  // and show as 500 × 400. Pixelated rendering keeps the enlarged pixels sharp-edged.
  const int zoom = std::max(1, kShownSide / std::max(picture.width, picture.height));
  view.html += "<h2>Image</h2>\n<img class=\"cel\" alt=\"the array's intensities\" width=\"" +
               std::to_string(picture.width * zoom) + "\" height=\"" + std::to_string(picture.height * zoom) +
               "\" style=\"image-rendering: pixelated\" src=\"data:image/bmp;base64," + base64(bmp_of(picture)) +
               "\">\n";
  return view;
}

}  // namespace track_server
