/*
 * Draws the conservation and sequence tracks from per-chromosome files that hold one byte per
 * base, read by file offset. Each draw function first resolves the folder. It then lets
 * chromosome_bytes stat and read the chromosome's file: the whole region, or a fixed-size slice
 * per pixel column when the region is wide. The bytes are folded per pixel column through
 * for_each_column into a ColumnRange drawn as a min-max polyline, or drawn as letters when zoomed
 * in. Every file consulted is recorded in the drawing's files with its stamp, an empty one when
 * missing, and the helpers leave the panel open for the caller to close after the chromosome-end
 * mark.
 */
#include "base_tracks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>
#include <vector>

#include "column_range.h"
#include "text.h"
#include "text_lines.h"

namespace track_server {

namespace {

namespace fs = std::filesystem;

// A score byte above kMaxScore means no score. kNoScore starts a column's minimum, so a column
// with no valid score ends with lo > hi and is skipped.
constexpr unsigned char kNoScore = 255;
constexpr unsigned char kMaxScore = 100;
constexpr int kLetterHeight = 24;
// Cap on the bytes read from each of chrlist.txt and chrlen.txt.
constexpr std::size_t kListBytes = std::size_t{1} << 20;

// 1 for A and T, 2 for G and C (either case: lower case marks repeats), 0
// for anything else; a table, since every base of a wide view passes here.
constexpr std::array<unsigned char, 256> kBaseKind = [] {
  std::array<unsigned char, 256> kind{};
  for (unsigned char b : {'A', 'T', 'a', 't'}) kind[b] = 1;
  // G and C map to 2 so that, in gc_content, kind >> 1 counts a GC base and kind != 0 counts a
  // known base.
  for (unsigned char b : {'G', 'C', 'g', 'c'}) kind[b] = 2;
  return kind;
}();

// The session names the folder, or a file in it.
std::string folder_of_track(const std::string& path) {
  // A stat error leaves is_regular_file false, so any path that is not a file is taken as the
  // folder itself.
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) return fs::path(path).parent_path().string();
  return path;
}

bool is_folder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The bytes of a view: all of them when the region is small enough, else a
// slice at the start of each pixel column.
struct ViewBytes {
  std::vector<std::string> slices;  // one (contiguous), or one per column (sampled)
  FileStamp stamp;
};

std::optional<ViewBytes> read_view(const std::string& path, const GenomeRegion& r, int width) {
  std::vector<std::pair<std::int64_t, std::size_t>> spans;
  // A region of up to kMaxViewBytes bases is read whole, as one span.
  if (static_cast<std::uint64_t>(r.length()) <= kMaxViewBytes) {
    // Regions are 1-based and inclusive, so the file offset of the first base is start - 1.
    spans.emplace_back(r.start - 1, static_cast<std::size_t>(r.length()));
  } else {
    // Wide region: each column gets kMaxViewBytes / width bytes from its first base. For example,
    // 100,000,000 bases on 1,000 columns read 4,194 bytes at every 100,000th base, about 4 MiB in
    // all.
    const std::size_t slice = kMaxViewBytes / static_cast<std::size_t>(width);
    for (int c = 0; c < width; ++c) spans.emplace_back(r.start - 1 + r.length() * c / width, slice);
  }
  // A failed read of the spans gives no view, which the caller turns into a refusal.
  auto ranges = read_file_ranges(path, spans);
  if (!ranges) return std::nullopt;
  return ViewBytes{std::move(ranges->bytes), ranges->stamp};
}

// Calls fn(column, bytes) with the bytes read for each pixel column (a
// view narrower than its columns gives a base to every column it covers,
// several bases for wider ones), so that the per-base work is a tight loop.
template <typename Fn>
void for_each_column(const ViewBytes& v, const GenomeRegion& r, int width, Fn fn) {
  // More than one slice means the sampled read, where slice c already belongs to column c.
  if (v.slices.size() != 1) {
    for (std::size_t c = 0; c < v.slices.size(); ++c) fn(c, std::string_view(v.slices[c]));
    return;
  }
  const std::string_view bytes = v.slices.front();
  const auto length = static_cast<std::size_t>(r.length());
  const auto columns = static_cast<std::size_t>(width);
  // More columns than bases: base i goes to column i * columns / length. For example, 4 bases on
  // 10 columns land in columns 0, 2, 5 and 7. The loop runs over the bytes actually read, which
  // may be fewer than length.
  if (length < columns) {
    for (std::size_t i = 0; i < bytes.size(); ++i) fn(i * columns / length, bytes.substr(i, 1));
    return;
  }
  // Base i belongs to column floor(i * columns / length): column c holds
  // bases ceil(c * length / columns) up to the next column's first.
  auto first_of = [&](std::size_t c) { return std::min(bytes.size(), (c * length + columns - 1) / columns); };
  // first_of is clamped to bytes.size(), so a file that ends inside the view leaves empty trailing
  // columns, which are skipped. For example, 10 bases on 4 columns split at bases 0, 3, 5, 8 and
  // 10, giving 3, 2, 3 and 2.
  for (std::size_t c = 0; c < columns; ++c) {
    const std::size_t from = first_of(c), to = first_of(c + 1);
    if (from < to) fn(c, bytes.substr(from, to - from));
  }
}

std::string grouped(std::int64_t n) {
  // Puts a comma before each remaining group of three digits, so 1234567 gives 1,234,567.
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// A mark where the chromosome ends inside the view.
std::string end_mark(std::int64_t length, const GenomeRegion& r, const PlotFrame& f, int height) {
  // length is the chromosome's size in bases. The mark is drawn only when start - 1 <= length <
  // end, at the first base past the end: region 101 to 200 with length 150 puts it at base 151.
  if (length >= r.end || length < r.start - 1) return {};
  const double x = x_of(length + 1, r, f);
  return svg_line(x, kTitleHeight, x, kTitleHeight + height, "chrom-end") +
         svg_text(x + 3, kTitleHeight + height - 3, "start", "end of " + html_escape(r.chrom), "axis");
}

TrackDrawing refused(std::string_view title, std::string why, const PlotFrame& f) {
  TrackDrawing d;
  // The reason goes both into not_drawn and into the panel's own text.
  d.not_drawn = "Not drawn: " + why + ".";
  d.svg = render_reason_svg(title, d.not_drawn, f);
  return d;
}

// The file of the region's chromosome, read for the view; a drawing that
// says why not when it cannot be.
std::optional<ViewBytes> chromosome_bytes(std::string_view title, const std::string& folder, const char* extension,
                                          const char* what, const GenomeRegion& r, const PlotFrame& f,
                                          TrackDrawing& d) {
  // The file is the chromosome name plus the extension, such as chr1.cs, inside the folder.
  const std::string path = (fs::path(folder) / (r.chrom + extension)).string();
  auto stamp = stamp_of(path);
  // The path is recorded even when missing, with an empty stamp, so the drawing lists every file
  // it looked at.
  d.files.emplace_back(path, stamp.value_or(FileStamp{}));
  if (!stamp) {
    // A missing folder is a refusal. A folder without this chromosome's file only gets a plain
    // note in the panel and leaves not_drawn empty.
    if (!is_folder(folder)) {
      d = refused(title, "the folder " + folder + " is missing", f);
      // refused replaced d, so the file is recorded again.
      d.files.emplace_back(path, FileStamp{});
    } else {
      d.svg = render_reason_svg(title, "No " + std::string(what) + " for " + r.chrom + " in this folder.", f);
    }
    return std::nullopt;
  }
  auto view = read_view(path, r, f.width);
  if (!view) {
    // refused builds a fresh drawing, so the file list is saved and restored around it.
    FileStamps files = d.files;
    d = refused(title, r.chrom + extension + " cannot be read", f);
    d.files = files;
  }
  return view;
}

// The length chrlist.txt and chrlen.txt give the chromosome, when both are
// there and name it.
std::optional<std::int64_t> listed_length(const std::string& folder, const std::string& chrom, FileStamps& files) {
  auto names = read_file_head((fs::path(folder) / "chrlist.txt").string(), kListBytes);
  auto lengths = read_file_head((fs::path(folder) / "chrlen.txt").string(), kListBytes);
  // Both heads are read before either is checked, so both files land in files with their stamps
  // (empty when missing) even when no length results.
  files.emplace_back((fs::path(folder) / "chrlist.txt").string(), names ? names->stamp : FileStamp{});
  files.emplace_back((fs::path(folder) / "chrlen.txt").string(), lengths ? lengths->stamp : FileStamp{});
  if (!names || !lengths) return std::nullopt;
  // Lines are trimmed of surrounding white space and blank ones are dropped, so the i-th remaining
  // name pairs with the i-th remaining length.
  auto lines = [](std::string_view text) {
    std::vector<std::string_view> out;
    for_each_line(text, [&](std::string_view line, std::size_t) {
      while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
      while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
      if (!line.empty()) out.push_back(line);
      return true;
    });
    return out;
  };
  auto name_lines = lines(names->bytes);
  auto length_lines = lines(lengths->bytes);
  // Pairing stops at the shorter list. The first line naming the chromosome decides: a length that
  // does not parse as a whole integer gives no length, not a search for a later match.
  for (std::size_t i = 0; i < name_lines.size() && i < length_lines.size(); ++i) {
    if (name_lines[i] != chrom) continue;
    std::int64_t n = 0;
    auto [ptr, ec] = std::from_chars(length_lines[i].data(), length_lines[i].data() + length_lines[i].size(), n);
    if (ec == std::errc() && ptr == length_lines[i].data() + length_lines[i].size()) return n;
    return std::nullopt;
  }
  return std::nullopt;
}

std::string letters(std::string_view title, const std::string& bases, const GenomeRegion& r, const PlotFrame& f) {
  std::string out = panel_open(title, kLetterHeight, f);
  // Pixels per base; letters are sized at 1.4 times that, kept between 7 and 16.
  const double step = static_cast<double>(f.width) / static_cast<double>(r.length());
  out += "<g class=\"bases\" font-size=\"" + svg_number(std::clamp(step * 1.4, 7.0, 16.0)) + "\">";
  for (std::size_t i = 0; i < bases.size(); ++i) {
    const char b = bases[i];
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(b)));
    // Case is ignored for the colour class. Any other letter, such as N, gets b-n.
    const char* cls = upper == 'A' ? "b-a" : upper == 'C' ? "b-c" : upper == 'G' ? "b-g" : upper == 'T' ? "b-t" : "b-n";
    // Each letter sits in the middle of its base's step.
    const double x = x_of(r.start + static_cast<std::int64_t>(i), r, f) + step / 2;
    out += svg_text(x, kTitleHeight + 17, "middle", html_escape(std::string_view(&b, 1)), cls);
  }
  // Only the letters' group is closed; the caller adds the end mark and closes the panel.
  return out + "</g>";
}

std::string gc_content(std::string_view title, const ViewBytes& view, const GenomeRegion& r, const PlotFrame& f) {
  ColumnRange columns(f.width);
  for_each_column(view, r, f.width, [&](std::size_t c, std::string_view bases) {
    std::uint32_t gc = 0, known = 0;
    for (char b : bases) {
      const unsigned char kind = kBaseKind[static_cast<unsigned char>(b)];
      // kind >> 1 is 1 only for G and C. Bases other than A, C, G and T, such as N, count in
      // neither sum.
      gc += kind >> 1;
      known += kind != 0;
    }
    // GC percent of the known bases: ACGN gives 2 of 3, about 66.7. A column with no known base
    // adds nothing.
    if (known > 0) columns.add(c, 100.0f * static_cast<float>(gc) / static_cast<float>(known));
  });
  // The reason panel comes back complete, and draw_nucleotides tells this case apart by its
  // closing tag.
  if (columns.values == 0) return render_reason_svg(title, "No bases in this region.", f);
  std::string out = panel_open(std::string(title) + " (GC %)", f.height, f);
  out += svg_text(f.left - 4, kTitleHeight + 9, "end", "100%", "axis");
  out += svg_text(f.left - 4, kTitleHeight + f.height, "end", "0%", "axis");
  out += min_max_polyline(columns, 0, 100, f, kTitleHeight, "gc");
  return out;
}

}  // namespace

TrackDrawing draw_conservation(std::string_view title, const std::string& folder_or_file, const GenomeRegion& r,
                               const PlotFrame& f) {
  TrackDrawing d;
  const std::string folder = folder_of_track(folder_or_file);
  auto view = chromosome_bytes(title, folder, ".cs", "conservation scores", r, f, d);
  if (!view) return d;
  // One byte per base, so the file size is the chromosome length.
  const std::int64_t length = view->stamp.size;
  if (length < r.start) {
    d.svg = render_reason_svg(title, r.chrom + " ends at " + grouped(length) + ", before this region.", f);
    return d;
  }
  ColumnRange columns(f.width);
  for_each_column(*view, r, f.width, [&](std::size_t c, std::string_view scores) {
    // Each column adds its lowest and highest valid score, so the polyline shows the spread within
    // the column rather than an average.
    unsigned char lo = kNoScore, hi = 0;
    for (char byte : scores) {
      const auto score = static_cast<unsigned char>(byte);
      if (score > kMaxScore) continue;
      lo = std::min(lo, score);
      hi = std::max(hi, score);
    }
    if (lo > hi) return;
    columns.add(c, lo);
    columns.add(c, hi);
  });
  if (columns.values == 0) {
    d.svg = render_reason_svg(title, "No scores in this region.", f);
    return d;
  }
  // The panel stays open until the end mark is appended.
  d.svg = panel_open(title, f.height, f);
  d.svg += svg_text(f.left - 4, kTitleHeight + 9, "end", "100", "axis");
  d.svg += svg_text(f.left - 4, kTitleHeight + f.height, "end", "0", "axis");
  d.svg += min_max_polyline(columns, 0, kMaxScore, f, kTitleHeight, "conservation");
  d.svg += end_mark(length, r, f, f.height) + "</svg>";
  return d;
}

TrackDrawing draw_nucleotides(std::string_view title, const std::string& folder_or_file, const GenomeRegion& r,
                              const PlotFrame& f) {
  TrackDrawing d;
  const std::string folder = folder_of_track(folder_or_file);
  auto view = chromosome_bytes(title, folder, ".sq", "sequence", r, f, d);
  // Called before the missing-file return, so the list files are recorded in either case.
  auto listed = listed_length(folder, r.chrom, d.files);
  if (!view) return d;
  const std::int64_t held = view->stamp.size;
  // A .sq shorter than chrlen.txt says is refused. A longer one is accepted, and the listed length
  // is taken as the chromosome's end.
  if (listed && held < *listed) {
    FileStamps files = d.files;
    d = refused(title, r.chrom + ".sq is cut short: it holds " + grouped(held) + " of the " + grouped(*listed) +
                           " bases chrlen.txt gives",
                f);
    d.files = files;
    return d;
  }
  const std::int64_t length = listed.value_or(held);
  if (length < r.start) {
    d.svg = render_reason_svg(title, r.chrom + " ends at " + grouped(length) + ", before this region.", f);
    return d;
  }
  // Letters are drawn while the region has at most 200 bases per 1,000 pixels, for example up to
  // 200 bases on 1,000 columns.
  const bool as_letters = r.length() * 1000 <= kMaxLetterBasesPer1000Pixels * f.width;
  const int height = as_letters ? kLetterHeight : f.height;
  d.svg = as_letters ? letters(title, view->slices.front(), r, f) : gc_content(title, *view, r, f);
  if (d.svg.ends_with("</svg>")) return d;  // nothing to draw, said in the panel
  // height matches the panel that was drawn, so the end mark spans it.
  d.svg += end_mark(length, r, f, height) + "</svg>";
  return d;
}

}  // namespace track_server
