#pragma once
// Reading and building the binary array files (CEL, BPMAP): a cursor over
// bytes held in memory that checks every read and every announced count
// against the bytes left, and a sink that appends values in either byte
// order. A fault throws FormatError naming the file and the byte.

#include <cstdint>
#include <string>
#include <string_view>

namespace korvan::formats {

class ByteCursor {
 public:
  ByteCursor(std::string name, std::string_view bytes) : name_(std::move(name)), bytes_(bytes) {}

  const std::string& name() const { return name_; }
  std::size_t offset() const { return at_; }
  std::size_t remaining() const { return bytes_.size() - at_; }
  std::size_t size() const { return bytes_.size(); }

  std::string_view Bytes(std::size_t n, const char* what);
  std::uint8_t U8(const char* what);
  std::uint16_t U16(const char* what);
  std::uint32_t U32(const char* what);
  std::int16_t I16(const char* what) { return static_cast<std::int16_t>(U16(what)); }
  std::int32_t I32(const char* what) { return static_cast<std::int32_t>(U32(what)); }
  float F32(const char* what);
  // A string given as a 32-bit length and then its bytes.
  std::string String(const char* what);
  // A UTF-16 string given as a 32-bit count of characters, kept as 8-bit
  // text (characters above 255 become '?').
  std::string WideString(const char* what);

  // Refuses COUNT items of at least UNIT bytes each when the bytes left
  // cannot hold them, before anything is allocated for them.
  void CheckFits(std::uint64_t count, std::uint64_t unit, const char* what);
  // Moves to OFFSET, which must lie within the bytes.
  void Seek(std::uint64_t offset, const char* what);

  [[noreturn]] void Fail(const std::string& message) const;

  bool bigEndian = true;

 private:
  std::string name_;
  std::string_view bytes_;
  std::size_t at_ = 0;
};

class ByteSink {
 public:
  explicit ByteSink(bool bigEndian) : bigEndian_(bigEndian) {}
  std::string& bytes() { return bytes_; }

  void Raw(std::string_view bytes) { bytes_ += bytes; }
  void U8(std::uint8_t value) { bytes_ += static_cast<char>(value); }
  void U16(std::uint16_t value);
  void U32(std::uint32_t value);
  void F32(float value);
  void String(std::string_view text);
  void WideString(std::string_view text);
  // Overwrites the 32-bit value at OFFSET (a file position known only later).
  void PatchU32(std::size_t offset, std::uint32_t value);

 private:
  void Put(std::uint64_t value, int bytes);
  std::string bytes_;
  bool bigEndian_;
};

}  // namespace korvan::formats
