/*
 * Reads whole files into memory and writes output through a buffered descriptor writer, turning
 * every failing system call into a FormatError that names the file. FileWriter gathers Write, Put
 * and the number writers in a 1 MiB buffer and hands it to WriteRaw when the next piece does not
 * fit; a block larger than the whole buffer bypasses it. Bytes reach the file only through Flush,
 * which Close calls before closing; the destructor closes without flushing.
 */
#include "formats/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "formats/format_error.h"

namespace korvan::formats {

namespace {

constexpr std::size_t kWriteBuffer = std::size_t{1} << 20;

}  // namespace

std::string ReadFileBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FormatError(path, 0, WithSystemReason("cannot open the file", errno));
  std::string bytes;
  struct stat info {};
  // A failed fstat is not an error here: info stays zeroed, so nothing is reserved and the read
  // loop alone decides what the file holds.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    throw FormatError(path, 0, "is a folder, not a file");
  }
  if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      // errno is saved first, because close may overwrite it.
      const int error = errno;
      ::close(fd);
      throw FormatError(path, 0, WithSystemReason("cannot read the file", error));
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

FileWriter::FileWriter(int fd, std::string name)
    : fd_(fd), name_(std::move(name)), buffer_(kWriteBuffer) {}

FileWriter::FileWriter(const std::string& path, bool append)
    : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666)),
      name_(path),
      buffer_(kWriteBuffer) {
  if (fd_ < 0) throw FormatError(name_, 0, WithSystemReason("cannot write the file", errno));
}

FileWriter::~FileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void FileWriter::Write(std::string_view text) {
  if (text.empty()) return;  // its data may be null, which memcpy may not take
  // Example: with 1000 bytes buffered and a 2 MiB text, the 1000 bytes are flushed and the text
  // goes straight to the file, since it could never fit in the buffer.
  if (text.size() > buffer_.size() - used_) {
    Flush();
    if (text.size() > buffer_.size()) return WriteRaw(text.data(), text.size());  // a large block
  }
  std::memcpy(buffer_.data() + used_, text.data(), text.size());
  used_ += text.size();
}

void FileWriter::WriteInt(std::int64_t value) {
  // 24 characters hold any int64_t, whose longest text is 20 characters with the sign.
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, value);
  Write(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

void FileWriter::WriteFloat(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  Write(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

void FileWriter::WriteDouble(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  Write(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

void FileWriter::WriteBigEndian32(std::uint32_t value) {
  // Most significant byte first.
  const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                         static_cast<char>(value >> 8), static_cast<char>(value)};
  Write(std::string_view(bytes, 4));
}

void FileWriter::WriteRaw(const char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    // write may take fewer bytes than asked; the loop continues from where it stopped and retries
    // a call cut short by a signal.
    const ssize_t written = ::write(fd_, bytes + done, size - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw FormatError(name_, 0, WithSystemReason("cannot write the file", errno));
    }
    done += static_cast<std::size_t>(written);
  }
}

void FileWriter::Flush() {
  WriteRaw(buffer_.data(), used_);
  used_ = 0;
}

void FileWriter::Close() {
  Flush();
  const int fd = fd_;
  // The descriptor is forgotten before close, so the destructor never closes it a second time,
  // even when close reports an error.
  fd_ = -1;
  if (::close(fd) != 0) throw FormatError(name_, 0, WithSystemReason("cannot write the file", errno));
}

}  // namespace korvan::formats
