#include "formats/bar.h"

#include <bit>
#include <cstring>

#include "formats/files.h"
#include "formats/format_error.h"

namespace korvan::formats {

namespace {

constexpr std::string_view kMagic("barr\r\n\032\n", 8);
constexpr std::int32_t kFloatColumn = 1;
constexpr std::int32_t kInt32Column = 2;
constexpr std::size_t kPointBytes = 8;

std::uint32_t BigEndian32(const unsigned char* b) {
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

// Every read checks the bytes that remain, so no count from the file sizes
// anything before the bytes are known to be there.
class Cursor {
 public:
  Cursor(const std::string& name, std::string_view bytes) : name_(name), all_(bytes) {}

  [[noreturn]] void Fail(const std::string& message) const {
    throw FormatError(name_, 0, message + " (at byte " + std::to_string(at_) + ")");
  }
  std::size_t remaining() const { return all_.size() - at_; }

  std::uint32_t U32(const char* what) {
    if (remaining() < 4) Fail("the file ends inside " + std::string(what));
    const auto* b = reinterpret_cast<const unsigned char*>(all_.data() + at_);
    at_ += 4;
    return BigEndian32(b);
  }
  std::int32_t Count(const char* what) {
    const auto value = static_cast<std::int32_t>(U32(what));
    if (value < 0) Fail(std::string(what) + " holds a negative count");
    return value;
  }
  std::string_view Bytes(std::size_t n, const char* what) {
    if (remaining() < n) Fail("the file ends inside " + std::string(what));
    const auto out = all_.substr(at_, n);
    at_ += n;
    return out;
  }
  std::string String(const char* what) {
    const auto length = U32(what);
    return std::string(Bytes(length, what));
  }
  BarTags Tags(const char* what) {
    const auto count = Count(what);
    BarTags tags;
    // Each pair takes at least two length fields.
    if (static_cast<std::size_t>(count) > remaining() / 8) Fail("the file ends inside " + std::string(what));
    for (std::int32_t i = 0; i < count; ++i) {
      auto tag = String(what);
      tags.emplace_back(std::move(tag), String(what));
    }
    return tags;
  }

 private:
  const std::string& name_;
  std::string_view all_;
  std::size_t at_ = 0;
};

void WriteString(FileWriter& out, std::string_view text) {
  out.WriteBigEndian32(static_cast<std::uint32_t>(text.size()));
  out.Write(text);
}

void WriteTags(FileWriter& out, const BarTags& tags) {
  out.WriteBigEndian32(static_cast<std::uint32_t>(tags.size()));
  for (const auto& [tag, value] : tags) {
    WriteString(out, tag);
    WriteString(out, value);
  }
}

}  // namespace

std::string BarSequence::tag(std::string_view name) const {
  for (const auto& [key, value] : tags) {
    if (key == name) return value;
  }
  return {};
}

BarFile ReadBar(const std::string& path) { return ParseBar(path, ReadFileBytes(path)); }

BarFile ParseBar(const std::string& name, std::string_view bytes) {
  Cursor in(name, bytes);
  if (bytes.substr(0, kMagic.size()) != kMagic) in.Fail("not a BAR file (its first bytes are not the BAR mark)");
  in.Bytes(kMagic.size(), "the header");
  BarFile bar;
  bar.version = std::bit_cast<float>(in.U32("the header"));
  if (bar.version != 1.0f && bar.version != 2.0f) in.Fail("the version is not 1.0 or 2.0");
  const bool v2 = bar.version == 2.0f;
  const auto sequences = in.Count("the header");
  const auto columns = in.Count("the header");
  if (static_cast<std::size_t>(columns) > in.remaining() / 4) in.Fail("the file ends inside the header");
  std::vector<std::int32_t> types;
  for (std::int32_t i = 0; i < columns; ++i) types.push_back(static_cast<std::int32_t>(in.U32("the header")));
  if (types != std::vector<std::int32_t>{kInt32Column, kFloatColumn}) {
    in.Fail("the columns are not the signal layout, position (int32) and value (float32)");
  }
  bar.tags = in.Tags("the header");

  for (std::int32_t s = 0; s < sequences; ++s) {
    const std::string where = "sequence " + std::to_string(s + 1);
    BarSequence sequence;
    sequence.name = in.String(where.c_str());
    if (v2) sequence.group = in.String(where.c_str());
    sequence.version = in.String(where.c_str());
    if (v2) sequence.tags = in.Tags(where.c_str());
    const auto points = static_cast<std::size_t>(in.Count(where.c_str()));
    if (points > in.remaining() / kPointBytes) {
      in.Fail(where + " declares " + std::to_string(points) + " points, more than the file holds");
    }
    const auto data = in.Bytes(points * kPointBytes, where.c_str());
    sequence.positions.resize(points);
    sequence.values.resize(points);
    const auto* b = reinterpret_cast<const unsigned char*>(data.data());
    for (std::size_t i = 0; i < points; ++i, b += kPointBytes) {
      sequence.positions[i] = static_cast<std::int32_t>(BigEndian32(b));
      sequence.values[i] = std::bit_cast<float>(BigEndian32(b + 4));
      if (i > 0 && sequence.positions[i] < sequence.positions[i - 1]) {
        in.Fail("the positions of " + where + " (" + sequence.name + ") are not in ascending order");
      }
    }
    bar.sequences.push_back(std::move(sequence));
  }
  return bar;
}

void WriteBar(FileWriter& out, const BarFile& bar) {
  out.Write(kMagic);
  out.WriteBigEndian32(std::bit_cast<std::uint32_t>(2.0f));
  out.WriteBigEndian32(static_cast<std::uint32_t>(bar.sequences.size()));
  out.WriteBigEndian32(2);
  out.WriteBigEndian32(kInt32Column);
  out.WriteBigEndian32(kFloatColumn);
  WriteTags(out, bar.tags);
  for (const auto& sequence : bar.sequences) {
    WriteString(out, sequence.name);
    WriteString(out, sequence.group);
    WriteString(out, sequence.version);
    WriteTags(out, sequence.tags);
    out.WriteBigEndian32(static_cast<std::uint32_t>(sequence.positions.size()));
    for (std::size_t i = 0; i < sequence.positions.size(); ++i) {
      out.WriteBigEndian32(static_cast<std::uint32_t>(sequence.positions[i]));
      out.WriteBigEndian32(std::bit_cast<std::uint32_t>(sequence.values[i]));
    }
  }
}

}  // namespace korvan::formats
