/*
 * A ByteCursor reads fixed-size values from bytes it only views. Each read, and each announced
 * count given to CheckFits, is checked against the bytes left before the offset moves forward. The
 * cursor's byte order comes from the public bigEndian flag. A ByteSink appends values to its own
 * string in the byte order fixed at construction, and PatchU32 rewrites a value written earlier.
 */
#include "formats/byte_cursor.h"

#include <bit>

#include "formats/format_error.h"

namespace korvan::formats {

void ByteCursor::Fail(const std::string& message) const {
  throw FormatError(name_, 0, message + " (at byte " + std::to_string(at_) + ")");
}

std::string_view ByteCursor::Bytes(std::size_t n, const char* what) {
  if (remaining() < n) Fail("the file ends inside " + std::string(what));
  // The view points into the caller's bytes, so it stays valid only as long as they do.
  const std::string_view taken = bytes_.substr(at_, n);
  at_ += n;
  return taken;
}

std::uint8_t ByteCursor::U8(const char* what) { return static_cast<std::uint8_t>(Bytes(1, what)[0]); }

std::uint16_t ByteCursor::U16(const char* what) {
  const std::string_view b = Bytes(2, what);
  const auto b0 = static_cast<std::uint8_t>(b[0]), b1 = static_cast<std::uint8_t>(b[1]);
  return static_cast<std::uint16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
}

std::uint32_t ByteCursor::U32(const char* what) {
  const std::string_view b = Bytes(4, what);
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    // Big-endian takes the bytes as stored and little-endian in reverse: bytes 01 02 03 04 give
    // 0x01020304 or 0x04030201.
    const auto byte = static_cast<std::uint8_t>(b[static_cast<std::size_t>(bigEndian ? i : 3 - i)]);
    value = (value << 8) | byte;
  }
  return value;
}

float ByteCursor::F32(const char* what) { return std::bit_cast<float>(U32(what)); }

std::string ByteCursor::String(const char* what) {
  const std::uint32_t length = U32(what);
  // The length is checked before the string is built, so one larger than the bytes left fails
  // without allocating.
  CheckFits(length, 1, what);
  return std::string(Bytes(length, what));
}

std::string ByteCursor::WideString(const char* what) {
  const std::uint32_t length = U32(what);
  CheckFits(length, 2, what);
  std::string text;
  text.reserve(length);
  for (std::uint32_t i = 0; i < length; ++i) {
    const std::uint16_t c = U16(what);
    // This round-trips with ByteSink::WideString, which writes each byte as a code from 0 to 255.
    text += c < 256 ? static_cast<char>(c) : '?';
  }
  return text;
}

void ByteCursor::CheckFits(std::uint64_t count, std::uint64_t unit, const char* what) {
  // Dividing instead of multiplying count by unit keeps the test free of overflow. A unit of zero
  // accepts any count.
  if (unit != 0 && count > remaining() / unit) {
    Fail(std::string(what) + ": " + std::to_string(count) + " announced, more than the " +
         std::to_string(remaining()) + " bytes left can hold");
  }
}

void ByteCursor::Seek(std::uint64_t offset, const char* what) {
  // An offset equal to the size is allowed and leaves nothing to read.
  if (offset > bytes_.size()) {
    Fail(std::string(what) + " points to byte " + std::to_string(offset) + ", past the end of the file");
  }
  at_ = static_cast<std::size_t>(offset);
}

void ByteSink::Put(std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    // Little-endian puts the low byte first: the value 0x0102 as two bytes gives 02 01.
    const int shift = 8 * (bigEndian_ ? bytes - 1 - i : i);
    bytes_ += static_cast<char>((value >> shift) & 0xff);
  }
}

void ByteSink::U16(std::uint16_t value) { Put(value, 2); }
void ByteSink::U32(std::uint32_t value) { Put(value, 4); }
void ByteSink::F32(float value) { Put(std::bit_cast<std::uint32_t>(value), 4); }

void ByteSink::String(std::string_view text) {
  U32(static_cast<std::uint32_t>(text.size()));
  Raw(text);
}

void ByteSink::WideString(std::string_view text) {
  U32(static_cast<std::uint32_t>(text.size()));
  for (const char c : text) U16(static_cast<std::uint8_t>(c));
}

// OFFSET plus four must not exceed the bytes written so far.
void ByteSink::PatchU32(std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    const int shift = 8 * (bigEndian_ ? 3 - i : i);
    bytes_[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> shift) & 0xff);
  }
}

}  // namespace korvan::formats
