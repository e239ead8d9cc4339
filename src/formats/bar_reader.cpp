/*
 * Reads a BAR file, from disk or from a string in memory, through one istream. It tracks the byte
 * position at_ against the total size_, so every length and count is checked against the bytes
 * left before it is read or allocated. The constructor reads the header. NextHeader then reads
 * each sequence's strings and point count and records where its points begin in points_. The
 * caller must follow with ReadPoints or SkipPoints, or NextHeader skips the points itself. Every
 * fault throws through Fail with the current byte.
 */
#include "formats/bar_reader.h"

#include <array>
#include <bit>
#include <cerrno>
#include <fstream>
#include <sstream>

#include "formats/bar_layout.h"
#include "formats/format_error.h"

namespace korvan::formats {

namespace {

using namespace bar_layout;
constexpr std::size_t kPointsPerRead = 65536;

// The most significant byte comes first: bytes 01 02 03 04 give 0x01020304.
std::uint32_t BigEndian32(const unsigned char* b) {
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

}  // namespace

BarReader::BarReader(const std::string& path) : name_(path) {
  auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*file) throw FormatError(path, 0, WithSystemReason("cannot open the file", errno));
  // The size is taken once by seeking to the end; every later bounds check compares against it.
  file->seekg(0, std::ios::end);
  size_ = static_cast<std::uint64_t>(file->tellg());
  file->seekg(0);
  in_ = std::move(file);
  ReadHeader();
}

BarReader::BarReader(std::string name, std::string bytes) : name_(std::move(name)) {
  size_ = bytes.size();
  in_ = std::make_unique<std::istringstream>(std::move(bytes));
  ReadHeader();
}

BarReader::~BarReader() = default;

void BarReader::Fail(const std::string& message) const {
  throw FormatError(name_, 0, message + " (at byte " + std::to_string(at_) + ")");
}

void BarReader::Bytes(char* out, std::size_t n, const char* what) {
  // remaining is checked first, so a short file is reported as "ends inside" before the stream is
  // asked for bytes it lacks.
  if (remaining() < n) Fail("the file ends inside " + std::string(what));
  if (!in_->read(out, static_cast<std::streamsize>(n))) Fail("the file cannot be read inside " + std::string(what));
  at_ += n;
}

std::uint32_t BarReader::U32(const char* what) {
  unsigned char b[4];
  Bytes(reinterpret_cast<char*>(b), 4, what);
  return BigEndian32(b);
}

std::int32_t BarReader::Count(const char* what) {
  // The four bytes are reinterpreted as signed, so a field of 0xFFFFFFFF reads as -1 and is
  // refused here.
  const auto value = static_cast<std::int32_t>(U32(what));
  if (value < 0) Fail(std::string(what) + " holds a negative count");
  return value;
}

std::string BarReader::String(const char* what) {
  const auto length = U32(what);
  // The length is checked before the string is allocated, so a corrupt length near 4 GiB fails
  // instead of allocating.
  if (remaining() < length) Fail("the file ends inside " + std::string(what));
  std::string text(length, '\0');
  Bytes(text.data(), length, what);
  return text;
}

BarTags BarReader::Tags(const char* what) {
  const auto count = Count(what);
  // Each pair takes at least two length fields.
  if (static_cast<std::uint64_t>(count) > remaining() / 8) Fail("the file ends inside " + std::string(what));
  BarTags tags;
  for (std::int32_t i = 0; i < count; ++i) {
    auto tag = String(what);
    tags.emplace_back(std::move(tag), String(what));
  }
  return tags;
}

void BarReader::Seek(std::uint64_t offset) {
  // The stream's error state is cleared first, so an earlier failed read cannot make seekg refuse.
  in_->clear();
  in_->seekg(static_cast<std::streamoff>(offset));
  if (!*in_) Fail("the file cannot be read");
  at_ = offset;
}

void BarReader::ReadHeader() {
  std::array<char, kMagic.size()> magic{};
  if (size_ < magic.size()) Fail("not a BAR file (its first bytes are not the BAR mark)");
  Bytes(magic.data(), magic.size(), "the header");
  if (std::string_view(magic.data(), magic.size()) != kMagic) {
    // at_ is reset so the message points at the start of the file, where the mark belongs.
    at_ = 0;
    Fail("not a BAR file (its first bytes are not the BAR mark)");
  }
  header_.version = std::bit_cast<float>(U32("the header"));
  // The comparison is exact: only the float values 1.0 and 2.0 pass.
  if (header_.version != 1.0f && header_.version != 2.0f) Fail("the version is not 1.0 or 2.0");
  sequenceCount_ = Count("the header");
  const auto columns = Count("the header");
  // Each column type takes four bytes, so an absurd column count fails before the loop starts.
  if (static_cast<std::uint64_t>(columns) > remaining() / 4) Fail("the file ends inside the header");
  std::vector<std::int32_t> types;
  for (std::int32_t i = 0; i < columns; ++i) types.push_back(static_cast<std::int32_t>(U32("the header")));
  // Exactly two columns are accepted, int32 then float32. The same types in the other order fail,
  // as does any extra column.
  if (types != std::vector<std::int32_t>{kInt32Column, kFloatColumn}) {
    Fail("the columns are not the signal layout, position (int32) and value (float32)");
  }
  header_.tags = Tags("the header");
}

bool BarReader::NextHeader(BarSequence& sequence) {
  // Points the caller left unread are skipped here, so the stream stands at the next sequence's
  // name.
  if (pointsPending_) SkipPoints();
  if (announced_ == sequenceCount_) return false;
  const bool v2 = header_.version == 2.0f;
  const std::string where = "sequence " + std::to_string(++announced_);
  sequence = BarSequence{};
  sequence.name = String(where.c_str());
  // Version 1.0 sequences carry no group and no tags; those fields stay empty.
  if (v2) sequence.group = String(where.c_str());
  sequence.version = String(where.c_str());
  if (v2) sequence.tags = Tags(where.c_str());
  const auto count = static_cast<std::size_t>(Count(where.c_str()));
  // Dividing remaining by eight avoids overflow in count times eight. It also keeps the offset sum
  // in SkipPoints within the file.
  if (count > remaining() / kPointBytes) {
    Fail(where + " declares " + std::to_string(count) + " points, more than the file holds");
  }
  // at_ now stands at the first point; this is the offset ReadPointsAt seeks back to.
  points_ = {at_, count, announced_};
  pointsPending_ = true;
  return true;
}

void BarReader::ReadPoints(BarSequence& sequence) {
  ReadPointsAt(points_, sequence);
  pointsPending_ = false;
}

void BarReader::SkipPoints() {
  Seek(points_.offset + points_.count * kPointBytes);
  pointsPending_ = false;
}

void BarReader::ReadPointsAt(const BarPoints& points, BarSequence& sequence) {
  // Seeking first lets an earlier sequence's points be read again. Afterwards the stream stands
  // after those points, and NextHeader re-seeks only through SkipPoints while points are pending.
  Seek(points.offset);
  sequence.positions.resize(points.count);
  sequence.values.resize(points.count);
  const std::string where = "sequence " + std::to_string(points.index);
  // At most 65536 points (512 KiB) are read per call. For example, 100000 points take one read of
  // 65536 and one of 34464.
  std::vector<char> chunk(std::min(points.count, kPointsPerRead) * kPointBytes);
  for (std::size_t done = 0; done < points.count;) {
    const std::size_t n = std::min(points.count - done, kPointsPerRead);
    Bytes(chunk.data(), n * kPointBytes, where.c_str());
    const auto* b = reinterpret_cast<const unsigned char*>(chunk.data());
    for (std::size_t i = done; i < done + n; ++i, b += kPointBytes) {
      sequence.positions[i] = static_cast<std::int32_t>(BigEndian32(b));
      sequence.values[i] = std::bit_cast<float>(BigEndian32(b + 4));
      // i counts across the whole sequence, so the check spans chunk boundaries. Equal
      // neighbouring positions are accepted.
      if (i > 0 && sequence.positions[i] < sequence.positions[i - 1]) {
        Fail("the positions of " + where + " (" + sequence.name + ") are not in ascending order");
      }
    }
    done += n;
  }
}

}  // namespace korvan::formats
