/*
 * Feeds Next from a buffer that ReadMore fills from a plain descriptor or from a gzip stream
 * opened over that descriptor, or else reads caller-owned bytes in place. Next hands out views up
 * to each LF; when no LF remains and input is left, Refill moves the unfinished line to the front,
 * grows the buffer if that line fills it, and reads more. A view therefore lasts only until Refill
 * moves the bytes.
 */
#include "formats/line_reader.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "formats/format_error.h"

namespace korvan::formats {

namespace {

// Large reads keep the system calls few; a longer line grows the buffer.
constexpr std::size_t kBufferSize = std::size_t{1} << 20;

bool StartsGzip(const char* bytes, std::size_t size) {
  return size >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
         static_cast<unsigned char>(bytes[1]) == 0x8b;
}

}  // namespace

LineReader::LineReader(const std::string& path) : name_(path), buffer_(kBufferSize) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw FormatError(name_, 0, WithSystemReason("cannot open the file", errno));
  data_ = buffer_.data();
  end_ = ReadMore(buffer_.data(), buffer_.size());
  // The gzip mark is checked in the first bytes already read; a plain file keeps them and
  // continues from there.
  if (!StartsGzip(data_, end_)) return;
  // Start again through zlib, which owns the descriptor from here.
  if (::lseek(fd_, 0, SEEK_SET) != 0) Fail(WithSystemReason("cannot read the file", errno));
  gz_ = gzdopen(fd_, "rb");
  if (gz_ == nullptr) Fail("cannot read the compressed file");
  // From here gzclose in the destructor closes the descriptor; keeping fd_ would close it twice.
  fd_ = -1;
  gzbuffer(static_cast<gzFile>(gz_), 1 << 18);
  // The first ReadMore may have reached the end of the compressed bytes, and decompression starts
  // over from the beginning.
  eof_ = false;
  end_ = ReadMore(buffer_.data(), buffer_.size());
}

LineReader::LineReader(std::string name, std::string_view bytes)
    : name_(std::move(name)), data_(bytes.data()), end_(bytes.size()), eof_(true) {}

LineReader::~LineReader() {
  if (gz_ != nullptr) gzclose(static_cast<gzFile>(gz_));
  if (fd_ >= 0) ::close(fd_);
}

void LineReader::Fail(const std::string& message) const {
  throw FormatError(name_, lineNumber_, message);
}

std::size_t LineReader::ReadMore(char* into, std::size_t room) {
  std::size_t got = 0;
  while (got < room && !eof_) {
    long n;
    if (gz_ != nullptr) {
      // gzread takes an unsigned count and returns an int, so each call asks for at most 1 GiB.
      const unsigned ask = static_cast<unsigned>(std::min<std::size_t>(room - got, 1u << 30));
      n = gzread(static_cast<gzFile>(gz_), into + got, ask);
      if (n < 0) {
        int code = 0;
        const char* why = gzerror(static_cast<gzFile>(gz_), &code);
        Fail(std::string("cannot decompress the file: ") + why);
      }
    } else {
      n = ::read(fd_, into + got, room - got);
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail(WithSystemReason("cannot read the file", errno));
      }
    }
    if (n == 0) eof_ = true;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

void LineReader::Refill() {
  const std::size_t kept = end_ - begin_;
  // Only a line that fills the whole buffer grows it; example: a 1 MiB partial line doubles the
  // buffer to 2 MiB.
  if (kept == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  std::memmove(buffer_.data(), buffer_.data() + begin_, kept);
  // resize may move the storage, so data_ is taken again.
  data_ = buffer_.data();
  begin_ = 0;
  end_ = kept + ReadMore(buffer_.data() + kept, buffer_.size() - kept);
}

bool LineReader::Next(std::string_view& line) {
  for (;;) {
    const char* start = data_ + begin_;
    // An empty input may have no bytes at all to search.
    const auto* newline =
        begin_ == end_ ? nullptr : static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
    std::size_t length;
    if (newline != nullptr) {
      length = static_cast<std::size_t>(newline - start);
      begin_ += length + 1;
    } else if (eof_) {
      if (begin_ == end_) return false;
      length = end_ - begin_;  // the last line has no line end
      begin_ = end_;
    } else {
      Refill();
      continue;
    }
    // A CR right before the LF, or at the end of a last line without LF, is dropped.
    if (length > 0 && start[length - 1] == '\r') --length;
    line = std::string_view(start, length);
    ++lineNumber_;
    return true;
  }
}

}  // namespace korvan::formats
