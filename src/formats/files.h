#pragma once
// Whole-file reading for the binary formats, and the buffered writer every
// format writes through.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::formats {

// The whole file; throws FormatError when it cannot be read.
std::string ReadFileBytes(const std::string& path);

// Writes through a large buffer to a file descriptor; any failure throws
// FormatError naming the file. Close() must be called to learn that every
// byte reached the file; the destructor closes silently.
class FileWriter {
 public:
  // Takes over an open descriptor; NAME stands for the file in messages.
  FileWriter(int fd, std::string name);
  // Creates or empties PATH (or appends to it).
  explicit FileWriter(const std::string& path, bool append = false);
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void Write(std::string_view text);
  void Put(char c) {
    if (used_ == buffer_.size()) Flush();
    buffer_[used_++] = c;
  }
  void WriteInt(std::int64_t value);
  // The shortest text that reads back as the same number.
  void WriteFloat(float value);
  void WriteDouble(double value);
  // Big-endian binary values, as BAR files hold them.
  void WriteBigEndian32(std::uint32_t value);

  void Close();
  const std::string& name() const { return name_; }

 private:
  void Flush();
  void WriteRaw(const char* bytes, std::size_t size);

  int fd_;
  std::string name_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

}  // namespace korvan::formats
