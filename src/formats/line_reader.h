#pragma once
// Reads a text file line by line through one large buffer: no stream per
// line, no copy of a line. Files that start with the gzip mark are
// decompressed on the way. A line comes without its LF or CR LF.
//
//   LineReader lines(path);
//   std::string_view line;
//   while (lines.Next(line)) { ... if (bad) lines.Fail("why"); }

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::formats {

class LineReader {
 public:
  // Opens PATH; a file that cannot be opened throws FormatError.
  explicit LineReader(const std::string& path);
  // Reads BYTES (not copied: they must outlive the reader); NAME stands for
  // the file in messages.
  LineReader(std::string name, std::string_view bytes);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line, valid until the next call; false at the end.
  bool Next(std::string_view& line);

  // The number of the line Next gave last, from 1.
  std::uint64_t lineNumber() const { return lineNumber_; }
  const std::string& name() const { return name_; }

  // Throws FormatError naming the file and the current line.
  [[noreturn]] void Fail(const std::string& message) const;

 private:
  void Refill();
  std::size_t ReadMore(char* into, std::size_t room);

  std::string name_;
  int fd_ = -1;
  void* gz_ = nullptr;  // gzFile while the input is compressed
  std::vector<char> buffer_;
  const char* data_ = nullptr;
  std::size_t begin_ = 0, end_ = 0;
  bool eof_ = false;
  std::uint64_t lineNumber_ = 0;
};

}  // namespace korvan::formats
