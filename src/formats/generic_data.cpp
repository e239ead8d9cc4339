/*
 * Parses and builds the generic container. Parse walks the file header and the data header,
 * recursing into parent headers, then follows each group's and each set's stored positions,
 * recording a set's name, parameters, columns, row count and where its rows start; DataCursor
 * later places a ByteCursor there to read the rows. Counts go through CheckFits with a per-item
 * minimum size before any vector is sized, and positions may only move forward. Build writes a
 * single group in the same layout, writing position fields as zero and patching them once their
 * targets are known.
 */
#include "formats/generic_data.h"

namespace korvan::formats::generic {

namespace {

// The smallest encoding of a parameter (three empty strings) and of a
// column, to refuse counts the file cannot hold.
constexpr std::uint64_t kParameterBytes = 12;
constexpr std::uint64_t kColumnBytes = 9;
constexpr std::uint64_t kHeaderBytes = 24;
constexpr std::uint64_t kGroupBytes = 16;
constexpr std::uint64_t kSetBytes = 20;
// Parent headers nest; a file deeper than this is refused, not recursed.
constexpr int kMaxParentDepth = 16;

// A negative count fails before the cast, which would otherwise turn it into a huge unsigned
// value.
std::vector<Parameter> ReadParameters(ByteCursor& in, const char* what) {
  const std::int32_t count = in.I32(what);
  if (count < 0) in.Fail(std::string(what) + ": a negative count");
  in.CheckFits(static_cast<std::uint64_t>(count), kParameterBytes, what);
  std::vector<Parameter> parameters(static_cast<std::size_t>(count));
  for (auto& parameter : parameters) {
    parameter.name = in.WideString("a parameter name");
    parameter.value = in.String("a parameter value");
    parameter.type = in.WideString("a parameter type");
  }
  return parameters;
}

// The data header and, nested, those of the files it was made from (kept
// only for their bytes); the file's own data type and parameters are
// returned.
void ReadDataHeader(ByteCursor& in, File* file, int depth) {
  // Depth starts at 0 for the file's own header, so at most 17 levels of header are accepted.
  if (depth > kMaxParentDepth) in.Fail("parent headers nest too deep");
  std::string dataType = in.String("the data type");
  in.String("the file identifier");
  in.WideString("the creation time");
  in.WideString("the locale");
  std::vector<Parameter> parameters = ReadParameters(in, "the header parameters");
  const std::int32_t parents = in.I32("the parent header count");
  if (parents < 0) in.Fail("a negative parent header count");
  in.CheckFits(static_cast<std::uint64_t>(parents), kHeaderBytes, "the parent header count");
  // Parent headers are read only to step over them, so they get a null file and their values are
  // dropped.
  for (std::int32_t i = 0; i < parents; ++i) ReadDataHeader(in, nullptr, depth + 1);
  if (file != nullptr) {
    file->dataType = std::move(dataType);
    file->parameters = std::move(parameters);
  }
}

std::size_t FixedSize(ByteCursor& in, const Column& column) {
  // Sizes indexed by ColumnType from Int8 to Float32; for example an Int16 column must declare
  // size 2, and size 4 fails.
  const std::int32_t expected[] = {1, 1, 2, 2, 4, 4, 4};
  // Text and WideText columns keep their own declared size, which must be at least 4.
  if (column.type > Float32) {
    if (column.size < 4) in.Fail("the text column \"" + column.name + "\" has a size below 4");
    return static_cast<std::size_t>(column.size);
  }
  if (column.size != expected[column.type]) {
    in.Fail("the column \"" + column.name + "\" has size " + std::to_string(column.size) +
            " for its type");
  }
  return static_cast<std::size_t>(column.size);
}

DataSet ReadSet(ByteCursor& in, std::uint32_t& next) {
  DataSet set;
  // The data position is held until the columns and row count are read, then the cursor jumps
  // there, skipping any bytes in between.
  const std::uint32_t dataStart = in.U32("a data set's data position");
  next = in.U32("a data set's next position");
  set.name = in.WideString("a data set name");
  set.parameters = ReadParameters(in, "a data set's parameters");
  const std::uint32_t columns = in.U32("a data set's column count");
  in.CheckFits(columns, kColumnBytes, "a data set's column count");
  set.columns.resize(columns);
  for (auto& column : set.columns) {
    column.name = in.WideString("a column name");
    column.type = in.U8("a column type");
    if (column.type > WideText) in.Fail("unknown column type " + std::to_string(column.type));
    column.size = in.I32("a column size");
    // rowBytes sums the column sizes; with an Int32 and a Float32 column it is 8.
    set.rowBytes += FixedSize(in, column);
  }
  set.rows = in.U32("a data set's row count");
  in.Seek(dataStart, "a data set's data position");
  set.dataOffset = in.offset();
  // Without this, rows of zero bytes would pass the size check for any row count.
  if (set.rowBytes == 0 && set.rows != 0) in.Fail("the data set \"" + set.name + "\" has rows but no columns");
  // Rows are not read here; only a row count the remaining bytes cannot hold at rowBytes each is
  // refused.
  in.CheckFits(set.rows, set.rowBytes, ("the data set \"" + set.name + "\"").c_str());
  return set;
}

}  // namespace

std::optional<std::int32_t> Parameter::Integer() const {
  // A value shorter than four bytes gives no integer; a longer one is read from its first four
  // bytes.
  if (value.size() < 4) return std::nullopt;
  ByteCursor in("", value);
  return in.I32("");
}

std::string Parameter::TextValue() const {
  std::string text;
  // Text values take two bytes per character: a pair with a nonzero first byte becomes '?', and a
  // pair 00 00 ends the text. Example: bytes 00 41 00 42 00 00 give "AB".
  if (type == kTextType) {
    for (std::size_t i = 1; i < value.size(); i += 2) {
      if (value[i - 1] != 0) text += '?';
      else if (value[i] != 0) text += value[i];
      else break;
    }
  } else {
    // Any other type, kAsciiType included, is cut at the first NUL byte.
    text = value.substr(0, value.find('\0'));
  }
  return text;
}

// When names repeat, the first match wins.
const Parameter* File::Find(std::string_view name) const {
  for (const auto& parameter : parameters) {
    if (parameter.name == name) return &parameter;
  }
  return nullptr;
}

// Groups and their sets are searched in order; the first set with that name wins.
const DataSet* File::FindSet(std::string_view name) const {
  for (const auto& group : groups) {
    for (const auto& set : group.sets) {
      if (set.name == name) return &set;
    }
  }
  return nullptr;
}

File Parse(const std::string& name, std::string_view bytes) {
  ByteCursor in(name, bytes);
  if (in.U8("the file header") != kMagic) in.Fail("not a generic data file");
  if (const auto version = in.U8("the file header"); version != kVersion) {
    in.Fail("generic data version " + std::to_string(version) + " is not supported");
  }
  const std::int32_t groupCount = in.I32("the data group count");
  if (groupCount < 0) in.Fail("a negative data group count");
  std::uint32_t groupAt = in.U32("the first data group position");
  File file;
  ReadDataHeader(in, &file, 0);
  in.CheckFits(static_cast<std::uint64_t>(groupCount), kGroupBytes, "the data group count");
  // Groups and sets follow one another: every position must lie after the
  // last one read, so a file that points backwards cannot loop.
  std::size_t floor = in.offset();
  for (std::int32_t g = 0; g < groupCount; ++g) {
    if (groupAt < floor) in.Fail("a data group position points backwards");
    in.Seek(groupAt, "a data group position");
    Group group;
    const std::uint32_t nextGroup = in.U32("a data group's next position");
    std::uint32_t setAt = in.U32("a data group's first data set position");
    const std::int32_t setCount = in.I32("a data group's data set count");
    if (setCount < 0) in.Fail("a negative data set count");
    group.name = in.WideString("a data group name");
    in.CheckFits(static_cast<std::uint64_t>(setCount), kSetBytes, "a data group's data set count");
    // The first set must begin after this group's own header.
    floor = in.offset();
    for (std::int32_t s = 0; s < setCount; ++s) {
      if (setAt < floor) in.Fail("a data set position points backwards");
      in.Seek(setAt, "a data set position");
      std::uint32_t nextSet = 0;
      group.sets.push_back(ReadSet(in, nextSet));
      // The next set, and after the last set the next group, must start past this set's rows.
      // Example: data at 500 with 10 rows of 8 bytes moves the floor to 580.
      floor = group.sets.back().dataOffset + group.sets.back().rowBytes * group.sets.back().rows;
      setAt = nextSet;
    }
    file.groups.push_back(std::move(group));
    groupAt = nextGroup;
  }
  return file;
}

// Each call makes a new cursor over BYTES, apart from the one Parse used.
ByteCursor DataCursor(const std::string& name, std::string_view bytes, const DataSet& set) {
  ByteCursor in(name, bytes);
  in.Seek(set.dataOffset, "a data set's data position");
  return in;
}

Parameter IntegerParameter(const std::string& name, std::int32_t value) {
  ByteSink sink(true);
  // The cast keeps the bits of a negative value unchanged.
  sink.U32(static_cast<std::uint32_t>(value));
  return {name, sink.bytes(), kInt32Type};
}

Parameter TextParameter(const std::string& name, std::string_view text) {
  ByteSink sink(true);
  // Each character becomes one 16-bit unit holding its byte; the cast through uint8_t keeps bytes
  // above 127 from sign-extending into the high part.
  for (const char c : text) sink.U16(static_cast<std::uint8_t>(c));
  return {name, sink.bytes(), kTextType};
}

std::string Build(const std::string& dataType, const std::vector<Parameter>& parameters,
                  const std::string& groupName, const std::vector<SetToWrite>& sets) {
  ByteSink out(true);
  auto writeParameters = [&out](const std::vector<Parameter>& list) {
    out.U32(static_cast<std::uint32_t>(list.size()));
    for (const auto& p : list) {
      out.WideString(p.name);
      out.String(p.value);
      out.WideString(p.type);
    }
  };
  out.U8(kMagic);
  out.U8(kVersion);
  // One data group; the next four bytes hold its position as zero until the header after them has
  // been written.
  out.U32(1);
  const std::size_t groupPosition = out.bytes().size();
  out.U32(0);
  out.String(dataType);
  // An empty file identifier and an empty creation time.
  out.String("");
  out.WideString("");
  out.WideString("en-US");
  writeParameters(parameters);
  // No parent headers.
  out.U32(0);
  out.PatchU32(groupPosition, static_cast<std::uint32_t>(out.bytes().size()));
  out.U32(0);  // no next group
  const std::size_t firstSet = out.bytes().size();
  // The first set position, patched just below to the point right after the group name, where the
  // first set begins.
  out.U32(0);
  out.U32(static_cast<std::uint32_t>(sets.size()));
  out.WideString(groupName);
  out.PatchU32(firstSet, static_cast<std::uint32_t>(out.bytes().size()));
  for (const auto& set : sets) {
    const std::size_t dataStart = out.bytes().size();
    // The data and next-set positions start as zero and are patched once the set header, and then
    // its rows, are written; the last set's next position ends up at the end of the file.
    out.U32(0);
    const std::size_t nextSet = out.bytes().size();
    out.U32(0);
    out.WideString(set.name);
    // A parameter count of zero for the set.
    out.U32(0);
    out.U32(static_cast<std::uint32_t>(set.columns.size()));
    for (const auto& column : set.columns) {
      out.WideString(column.name);
      out.U8(column.type);
      // Sizes go out as given; Parse refuses one that does not match its column type.
      out.U32(static_cast<std::uint32_t>(column.size));
    }
    out.U32(set.rows);
    out.PatchU32(dataStart, static_cast<std::uint32_t>(out.bytes().size()));
    // set.data is copied as given, directly after the set header.
    out.Raw(set.data);
    out.PatchU32(nextSet, static_cast<std::uint32_t>(out.bytes().size()));
  }
  return std::move(out.bytes());
}

}  // namespace korvan::formats::generic
