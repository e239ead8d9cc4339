/*
 * Reads CEL intensity files in three layouts into one CelFile: text version 3, binary version 4
 * (little-endian) and the generic data layout. ParseCel picks the layout from the first bytes and
 * hands the whole input to TextCel, ReadBinary or ReadGeneric. Each reader sets the dimensions
 * through SetDimensions, which refuses sizes the input cannot hold. It then fills one intensity,
 * deviation and pixel count per cell, plus the mask and outlier lists. Every listed cell must lie
 * inside the array.
 */
#include "formats/cel.h"

#include <charconv>
#include <limits>

#include "formats/byte_cursor.h"
#include "formats/fields.h"
#include "formats/files.h"
#include "formats/format_error.h"
#include "formats/generic_data.h"
#include "formats/line_reader.h"

namespace korvan::formats {

namespace {

constexpr std::int32_t kBinaryMagic = 64;
constexpr std::int32_t kBinaryVersion = 4;
constexpr std::size_t kBinaryCellBytes = 10;  // float mean, float deviation, int16 pixels
constexpr std::size_t kBinaryPointBytes = 4;  // int16 x, int16 y
// A cell line of a text file takes at least this many bytes ("0 0 1 1 1\n").
constexpr std::size_t kTextCellBytes = 10;

// The data type a generic file must declare to be read as intensities.
constexpr const char* kGenericCelType = "affymetrix-calvin-intensity";

// Fields separated by runs of blanks or tabs.
std::vector<std::string_view> Words(std::string_view line) {
  // A line of blanks alone gives no words; leading and trailing blanks are passed over.
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Parsed as float directly: a float written in its shortest form reads
// back to the same bits.
bool ParseFloat(std::string_view text, float& value) {
  // Empty text fails, and so does text with characters after the number: "1.5x" fails instead of
  // reading 1.5.
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

void SetDimensions(CelFile& cel, std::int64_t cols, std::int64_t rows, std::size_t bytesLeft,
                   std::size_t bytesPerCell, const auto& fail) {
  // Both dimensions must lie in 1 to 2^31-1, so they fit CelFile's int32 fields.
  if (cols <= 0 || rows <= 0 || cols > std::numeric_limits<std::int32_t>::max() ||
      rows > std::numeric_limits<std::int32_t>::max()) {
    fail("the array's dimensions " + std::to_string(cols) + " x " + std::to_string(rows) +
         " are not positive");
  }
  // The product is taken in 64 bits, where two int32 values cannot overflow. For example, a 1000 x
  // 1000 text array needs at least 10,000,000 bytes. FAIL must not return, and every caller's FAIL
  // throws.
  const auto cells = static_cast<std::uint64_t>(cols) * static_cast<std::uint64_t>(rows);
  if (cells > bytesLeft / bytesPerCell) {
    fail("the array's " + std::to_string(cells) + " cells cannot fit in the " +
         std::to_string(bytesLeft) + " bytes left");
  }
  cel.cols = static_cast<std::int32_t>(cols);
  cel.rows = static_cast<std::int32_t>(rows);
}

bool Inside(const CelFile& cel, std::int64_t x, std::int64_t y) {
  return x >= 0 && y >= 0 && x < cel.cols && y < cel.rows;
}

// ---- version 3, text ----

class TextCel {
 public:
  // size_ keeps the input's full length, the bound for header dimensions and cell counts.
  TextCel(const std::string& name, std::string_view bytes) : lines_(name, bytes), size_(bytes.size()) {}

  CelFile Read() {
    cel_.format = CelFormat::Text3;
    std::string_view line;
    bool sawVersion = false, sawIntensity = false;
    while (Next(line)) {
      // front is safe here, because Next yields only non-empty trimmed lines.
      if (line.front() != '[') lines_.Fail("a line outside any section");
      if (line == "[CEL]") {
        // ReadVersion is called before the ||, so a later [CEL] section is still consumed after
        // Version has been seen. The other order would leave its lines to fail as outside any
        // section.
        sawVersion = ReadVersion() || sawVersion;
      } else if (line == "[HEADER]") {
        ReadHeader();
      } else if (line == "[INTENSITY]") {
        ReadIntensity();
        sawIntensity = true;
      } else if (line == "[MASKS]") {
        ReadPoints(cel_.masks);
      } else if (line == "[OUTLIERS]") {
        ReadPoints(cel_.outliers);
      } else {
        SkipSection();
      }
    }
    // These checks run only after the whole file is read, so [CEL] may come anywhere among the
    // sections.
    if (!sawVersion) lines_.Fail("no [CEL] section with Version=3");
    if (!sawIntensity) lines_.Fail("no [INTENSITY] section");
    return std::move(cel_);
  }

 private:
  // The next line that is not empty, trimmed; a line given back by
  // Unread comes first.
  bool Next(std::string_view& line) {
    // A pushed-back line is returned as is; it was trimmed when first read.
    if (pending_) {
      pending_ = false;
      line = held_;
      return true;
    }
    while (lines_.Next(line)) {
      line = TrimBlanks(line);
      if (!line.empty()) return true;
    }
    return false;
  }
  void Unread(std::string_view line) {
    // held_ keeps its own copy, so the line stays valid whatever later reads do to the reader's
    // line.
    held_ = std::string(line);
    pending_ = true;
  }

  // The key=value lines up to the next section; each is handed to TAKE.
  template <typename Take>
  void KeyValues(Take take) {
    std::string_view line;
    while (Next(line)) {
      // A section line ends the key=value block and is given back so Read dispatches it.
      if (line.front() == '[') {
        Unread(line);
        return;
      }
      // The key is everything before the first '=' and is compared untrimmed. The value may itself
      // contain '='.
      const auto equals = line.find('=');
      if (equals == std::string_view::npos) lines_.Fail("a line without '=' in a key=value section");
      take(line.substr(0, equals), line.substr(equals + 1), line);
    }
  }

  bool ReadVersion() {
    bool seen = false;
    KeyValues([&](std::string_view key, std::string_view value, std::string_view) {
      if (key == "Version") {
        // Version may appear more than once; each occurrence must trim to 3.
        if (TrimBlanks(value) != "3") lines_.Fail("CEL text version " + std::string(value) + " is not 3");
        seen = true;
      }
    });
    return seen;
  }

  void ReadHeader() {
    // The cells are laid out by the first header's dimensions.
    if (cel_.cols != 0) lines_.Fail("a second [HEADER] section");
    std::int64_t cols = 0, rows = 0;
    KeyValues([&](std::string_view key, std::string_view value, std::string_view whole) {
      // Every key=value line, known or not, is kept in the header text, one per line.
      cel_.header.append(whole).push_back('\n');
      if (key == "Cols" && !ParseInt(TrimBlanks(value), cols)) lines_.Fail("Cols is not a whole number");
      if (key == "Rows" && !ParseInt(TrimBlanks(value), rows)) lines_.Fail("Rows is not a whole number");
      if (key == "Algorithm") cel_.algorithm = std::string(value);
      if (key == "AlgorithmParameters") cel_.parameters = std::string(value);
    });
    // A missing Cols or Rows leaves zero and fails here; negative values pass here and are refused
    // by SetDimensions.
    if (cols == 0 || rows == 0) lines_.Fail("the [HEADER] section lacks Cols or Rows");
    SetDimensions(cel_, cols, rows, size_, kTextCellBytes, [this](const std::string& m) { lines_.Fail(m); });
  }

  // "NumberCells=N" and "CellHeader=..." then N lines of cells.
  std::uint64_t Count() {
    std::string_view line;
    std::int64_t count = -1;
    // Exactly two lines are taken, in either order. If both are NumberCells, the second wins and
    // no CellHeader is needed.
    for (int i = 0; i < 2; ++i) {
      if (!Next(line)) lines_.Fail("the file ends before a section's NumberCells and CellHeader");
      if (StartsWith(line, "NumberCells=")) {
        if (!ParseInt(TrimBlanks(line.substr(12)), count) || count < 0) {
          lines_.Fail("NumberCells is not a whole number");
        }
      } else if (!StartsWith(line, "CellHeader=")) {
        lines_.Fail("expected NumberCells= or CellHeader=");
      }
    }
    if (count < 0) lines_.Fail("a cell section without NumberCells");
    // The count is bounded by the file size over four bytes before any storage is made. Four bytes
    // is the least a cell-list line "X Y" with its line end can take.
    if (static_cast<std::uint64_t>(count) > size_ / 4) {
      lines_.Fail("NumberCells " + std::to_string(count) + " is more than the file can hold");
    }
    return static_cast<std::uint64_t>(count);
  }

  std::string_view CellLine(const char* section) {
    std::string_view line;
    if (!Next(line)) lines_.Fail(std::string("the file ends inside the ") + section + " section");
    // Reaching the next section means this one held fewer cell lines than NumberCells announced.
    if (line.front() == '[') lines_.Fail(std::string("the ") + section + " section ends before NumberCells");
    return line;
  }

  void ReadIntensity() {
    if (cel_.cols == 0) lines_.Fail("[INTENSITY] comes before the [HEADER] with Cols and Rows");
    const std::uint64_t count = Count();
    // Together with the duplicate check below, an equal count makes the lines cover every cell
    // exactly once.
    if (count != cel_.cellCount()) {
      lines_.Fail("NumberCells " + std::to_string(count) + " differs from Cols x Rows = " +
                  std::to_string(cel_.cellCount()));
    }
    cel_.intensities.assign(count, 0.0f);
    cel_.stdevs.assign(count, 0.0f);
    cel_.pixels.assign(count, 0);
    std::vector<bool> seen(count, false);
    for (std::uint64_t i = 0; i < count; ++i) {
      const auto words = Words(CellLine("INTENSITY"));
      std::int64_t x = 0, y = 0, pixels = 0;
      float mean = 0, deviation = 0;
      // Columns after the fifth are ignored.
      if (words.size() < 5 || !ParseInt(words[0], x) || !ParseInt(words[1], y) ||
          !ParseFloat(words[2], mean) || !ParseFloat(words[3], deviation) ||
          !ParseInt(words[4], pixels)) {
        lines_.Fail("a cell line needs X, Y, MEAN, STDV and NPIXELS");
      }
      if (!Inside(cel_, x, y)) lines_.Fail("the cell lies outside the array");
      // NPIXELS is parsed as int64 and range-checked, so storing it as int16 cannot wrap.
      if (pixels < std::numeric_limits<std::int16_t>::min() || pixels > std::numeric_limits<std::int16_t>::max()) {
        lines_.Fail("NPIXELS is out of range");
      }
      const std::size_t at = cel_.index({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
      if (seen[at]) lines_.Fail("the cell is listed twice");
      seen[at] = true;
      cel_.intensities[at] = mean;
      cel_.stdevs[at] = deviation;
      cel_.pixels[at] = static_cast<std::int16_t>(pixels);
    }
  }

  void ReadPoints(std::vector<CelCell>& points) {
    // Points are appended, so repeated sections accumulate and duplicate cells are kept.
    if (cel_.cols == 0) lines_.Fail("a cell list comes before the [HEADER] with Cols and Rows");
    const std::uint64_t count = Count();
    for (std::uint64_t i = 0; i < count; ++i) {
      const auto words = Words(CellLine("cell list"));
      std::int64_t x = 0, y = 0;
      if (words.size() < 2 || !ParseInt(words[0], x) || !ParseInt(words[1], y)) {
        lines_.Fail("a cell line needs X and Y");
      }
      if (!Inside(cel_, x, y)) lines_.Fail("the cell lies outside the array");
      points.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
    }
  }

  void SkipSection() {
    std::string_view line;
    while (Next(line)) {
      if (line.front() == '[') {
        Unread(line);
        return;
      }
    }
  }

  LineReader lines_;
  std::size_t size_;
  CelFile cel_;
  std::string held_;
  bool pending_ = false;
};

// ---- version 4, binary little-endian ----

std::vector<CelCell> BinaryPoints(ByteCursor& in, const CelFile& cel, std::uint32_t count, const char* what) {
  std::vector<CelCell> points;
  // ReadBinary has already checked count against the bytes left, so this reservation stays within
  // the input.
  points.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Coordinates are signed 16-bit, so a negative value is refused by Inside.
    const std::int16_t x = in.I16(what), y = in.I16(what);
    if (!Inside(cel, x, y)) in.Fail(std::string(what) + " holds a cell outside the array");
    points.push_back({x, y});
  }
  return points;
}

CelFile ReadBinary(const std::string& name, std::string_view bytes) {
  ByteCursor in(name, bytes);
  in.bigEndian = false;
  CelFile cel;
  cel.format = CelFormat::Binary4;
  // ParseCel has already checked the magic number; it is read here only to move past it.
  in.I32("the magic number");
  if (const auto version = in.I32("the version"); version != kBinaryVersion) {
    in.Fail("CEL binary version " + std::to_string(version) + " is not 4");
  }
  // Rows come before columns in the binary header.
  const std::int32_t rows = in.I32("the row count");
  const std::int32_t cols = in.I32("the column count");
  const std::int32_t cells = in.I32("the cell count");
  cel.header = in.String("the header");
  cel.algorithm = in.String("the algorithm name");
  cel.parameters = in.String("the algorithm parameters");
  // The cell margin and the sub-grid count are read past and not kept.
  in.I32("the cell margin");
  const std::uint32_t outliers = in.U32("the outlier count");
  const std::uint32_t masks = in.U32("the mask count");
  in.I32("the sub-grid count");
  // Dimensions are checked against the bytes left after the header, at ten bytes per cell.
  SetDimensions(cel, cols, rows, in.remaining(), kBinaryCellBytes, [&in](const std::string& m) { in.Fail(m); });
  if (static_cast<std::uint64_t>(cells) != cel.cellCount()) {
    in.Fail("the cell count " + std::to_string(cells) + " differs from columns x rows");
  }
  const std::size_t n = cel.cellCount();
  cel.intensities.resize(n);
  cel.stdevs.resize(n);
  cel.pixels.resize(n);
  // Cells are read in file order straight into index i.
  for (std::size_t i = 0; i < n; ++i) {
    cel.intensities[i] = in.F32("the cells");
    cel.stdevs[i] = in.F32("the cells");
    cel.pixels[i] = in.I16("the cells");
  }
  // The two counts are summed in 64 bits, so counts near 2^32 cannot wrap. The sum is checked at
  // four bytes per point before either list is reserved.
  in.CheckFits(static_cast<std::uint64_t>(masks) + outliers, kBinaryPointBytes, "the mask and outlier counts");
  // Masked cells come before outliers in the file.
  cel.masks = BinaryPoints(in, cel, masks, "the masked cells");
  cel.outliers = BinaryPoints(in, cel, outliers, "the outlier cells");
  // Any bytes after the outliers are ignored.
  return cel;
}

// ---- the generic layout ----

template <typename Value, typename Read>
std::vector<Value> GenericColumn(const std::string& name, std::string_view bytes,
                                 const generic::File& file, const char* set,
                                 std::uint8_t type, std::size_t cells, Read read) {
  const generic::DataSet* data = file.FindSet(set);
  if (data == nullptr) throw FormatError(name, 0, std::string("no \"") + set + "\" data set");
  // The set must be exactly one column of TYPE with exactly CELLS rows. READ is then called once
  // per cell, in order.
  if (data->columns.size() != 1 || data->columns[0].type != type || data->rows != cells) {
    throw FormatError(name, 0, std::string("the \"") + set + "\" data set is not one column of " +
                                   std::to_string(cells) + " cells");
  }
  ByteCursor in = generic::DataCursor(name, bytes, *data);
  std::vector<Value> values(cells);
  for (auto& value : values) value = read(in);
  return values;
}

std::vector<CelCell> GenericPoints(const std::string& name, std::string_view bytes,
                                   const generic::File& file, const char* set, const CelFile& cel) {
  const generic::DataSet* data = file.FindSet(set);
  // A missing set gives an empty list, not an error.
  if (data == nullptr) return {};
  if (data->columns.size() != 2 || data->columns[0].type != generic::Int16 ||
      data->columns[1].type != generic::Int16) {
    throw FormatError(name, 0, std::string("the \"") + set + "\" data set is not two columns X, Y");
  }
  ByteCursor in = generic::DataCursor(name, bytes, *data);
  std::vector<CelCell> points;
  points.reserve(data->rows);
  for (std::uint32_t i = 0; i < data->rows; ++i) {
    const std::int16_t x = in.I16(set), y = in.I16(set);
    if (!Inside(cel, x, y)) in.Fail(std::string("the \"") + set + "\" data set holds a cell outside the array");
    points.push_back({x, y});
  }
  return points;
}

CelFile ReadGeneric(const std::string& name, std::string_view bytes) {
  const generic::File file = generic::Parse(name, bytes);
  if (file.dataType != kGenericCelType) {
    throw FormatError(name, 0, "a generic data file of type \"" + file.dataType + "\", not intensities");
  }
  CelFile cel;
  cel.format = CelFormat::Generic;
  const generic::Parameter* rows = file.Find("affymetrix-cel-rows");
  const generic::Parameter* cols = file.Find("affymetrix-cel-cols");
  if (rows == nullptr || cols == nullptr || !rows->Integer() || !cols->Integer()) {
    throw FormatError(name, 0, "the header lacks affymetrix-cel-rows or affymetrix-cel-cols");
  }
  // Each cell needs at least its four-byte intensity, so the whole input size bounds the cell
  // count.
  SetDimensions(cel, *cols->Integer(), *rows->Integer(), bytes.size(), 4,
                [&name](const std::string& m) { throw FormatError(name, 0, m); });
  if (const auto* algorithm = file.Find("affymetrix-algorithm-name")) cel.algorithm = algorithm->TextValue();
  const std::size_t n = cel.cellCount();
  auto real = [](ByteCursor& in) { return in.F32("a cell"); };
  cel.intensities = GenericColumn<float>(name, bytes, file, "Intensity", generic::Float32, n, real);
  // When the StdDev or Pixel set is missing, every cell gets zero.
  if (file.FindSet("StdDev") != nullptr) {
    cel.stdevs = GenericColumn<float>(name, bytes, file, "StdDev", generic::Float32, n, real);
  } else {
    cel.stdevs.assign(n, 0.0f);
  }
  if (file.FindSet("Pixel") != nullptr) {
    cel.pixels = GenericColumn<std::int16_t>(name, bytes, file, "Pixel", generic::Int16, n,
                                             [](ByteCursor& in) { return in.I16("a cell"); });
  } else {
    cel.pixels.assign(n, 0);
  }
  cel.outliers = GenericPoints(name, bytes, file, "Outlier", cel);
  cel.masks = GenericPoints(name, bytes, file, "Mask", cel);
  return cel;
}

}  // namespace

CelFile ParseCel(const std::string& name, std::string_view bytes) {
  // Only the first 64 bytes are inspected. A UTF-8 byte order mark, leading spaces and line ends
  // are passed over, but tabs are not.
  std::string_view start = bytes.substr(0, 64);
  if (StartsWith(start, "\xEF\xBB\xBF")) start.remove_prefix(3);
  while (!start.empty() && (start.front() == ' ' || start.front() == '\r' || start.front() == '\n')) {
    start.remove_prefix(1);
  }
  // The text reader gets the whole input, not the trimmed start.
  if (StartsWith(start, "[CEL]")) return TextCel(name, bytes).Read();
  // The binary test matches kBinaryMagic as a little-endian 32-bit value: its low byte followed by
  // three zero bytes.
  if (bytes.size() >= 4 && bytes[0] == static_cast<char>(kBinaryMagic) && bytes[1] == 0 &&
      bytes[2] == 0 && bytes[3] == 0) {
    return ReadBinary(name, bytes);
  }
  // The generic layout is tried last, after the text and binary tests.
  if (!bytes.empty() && static_cast<std::uint8_t>(bytes[0]) == generic::kMagic) {
    return ReadGeneric(name, bytes);
  }
  throw FormatError(name, 0, "not a CEL file (neither text version 3, binary version 4 nor the generic layout)");
}

CelFile ReadCel(const std::string& path) {
  // The whole file is read into memory before parsing.
  const std::string bytes = ReadFileBytes(path);
  return ParseCel(path, bytes);
}

}  // namespace korvan::formats
