// Lenient number parsing and buffered line reading shared by the readers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace breakfit {

// Leading integer (optional blanks and sign, then digits); 0 when there are
// none. Saturates instead of overflowing so absurd inputs stay defined.
long long leadingInteger(std::string_view text);
int leadingInt(std::string_view text);

// Leading decimal real; 0.0 when there is none. "inf"/"nan" spellings are not
// numbers here, and overflow is clamped to the largest finite value, so no
// input can smuggle a non-finite value into the model.
double leadingReal(std::string_view text);

bool startsWith(std::string_view text, std::string_view prefix);

// Converts to float with saturation (a plain cast of an out-of-range double
// is undefined).
float toFloat(double value);
// Converts to int with saturation; NaN gives 0.
int toInt(double value);

// Reads a FILE* in large chunks and hands out lines without their "\n".
// Lines longer than maxLength keep their first maxLength characters; the rest
// of such a line is dropped, so memory stays bounded on garbage input.
class LineReader {
public:
    // The default chunk stays within the second-level cache, so the copy out
    // of the page cache is still cached when the lines are parsed.
    LineReader(std::FILE* file, std::size_t maxLength = SIZE_MAX, std::size_t chunk = 1 << 18);

    // Inline for the common case, a whole line inside the buffer: readers
    // call this once per line of files with millions of lines.
    bool next(std::string_view& line)
    {
        const char* base = buffer_.data() + begin_;
        const std::size_t avail = end_ - begin_;
        const void* nl = avail ? std::memchr(base, '\n', avail) : nullptr;
        if (!nl) return nextSlow(line);
        lineOffset_ = consumed_ + begin_;
        const std::size_t len = static_cast<const char*>(nl) - base;
        begin_ += len + 1;
        line = std::string_view(base, len < maxLength_ ? len : maxLength_);
        return true;
    }
    // Byte offset (from where reading started) of the last line handed out.
    std::uint64_t lineOffset() const { return lineOffset_; }

private:
    bool fill();
    bool nextSlow(std::string_view& line);

    std::FILE* file_;
    std::size_t maxLength_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    std::uint64_t consumed_ = 0;  // bytes before buffer_[begin_]
    std::uint64_t lineOffset_ = 0;
    std::string long_;            // assembles lines that span chunks
};

// Owns a FILE* for the lifetime of one operation.
struct FileCloser {
    void operator()(std::FILE* f) const { if (f) std::fclose(f); }
};

}  // namespace breakfit
