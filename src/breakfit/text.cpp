/*
 * Lenient number parsers and the slow path of LineReader. The parsers scan the view by hand and
 * never read past its end. leadingReal passes only the span it matched to strtod, so strtod never
 * decides where a number ends. LineReader::next handles lines that lie whole in the buffer. When a
 * line crosses the buffer's end, nextSlow takes over and calls fill, which moves the unread tail
 * to the front and reads more. consumed_ + begin_ always stays the offset of buffer_[begin_] from
 * where reading started.
 */
#include "text.hpp"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace breakfit {

namespace {
// These are hand-written rather than <cctype> calls, so a char with its high bit set is never
// passed to isspace, and the current locale plays no part.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

long long leadingInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    // For example, "-12ab" gives -12, and "+" alone gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const int digit = text[i] - '0';
        // This test runs before the multiply, so the multiply cannot overflow. Twenty digits give
        // LLONG_MAX and the remaining digits are skipped, and a leading minus then gives
        // -LLONG_MAX.
        if (value > (LLONG_MAX - digit) / 10) {
            value = LLONG_MAX;
            while (i < text.size() && isDigit(text[i])) ++i;
            break;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

int leadingInt(std::string_view text)
{
    const long long v = leadingInteger(text);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

double leadingReal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    // A sign or "." with no digits, such as "-.", gives 0.0.
    if (digits == 0) return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        // The exponent is taken only when digits follow it: "2e5" gives 200000, while "2e" and
        // "2e+" give 2.
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        }
    }
    // strtod needs a terminated copy; the program never changes the C locale.
    const std::string number(text.substr(start, i - start));
    double value = std::strtod(number.c_str(), nullptr);
    // An overflowing input such as "1e999" makes strtod return an infinity, which is clamped here.
    if (value > DBL_MAX) value = DBL_MAX;
    if (value < -DBL_MAX) value = -DBL_MAX;
    return value;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

float toFloat(double value)
{
    // A finite double beyond the float range is clamped, while an infinity passes through as a
    // float infinity.
    if (value > FLT_MAX && !std::isinf(value)) return FLT_MAX;
    if (value < -FLT_MAX && !std::isinf(value)) return -FLT_MAX;
    return static_cast<float>(value);
}

int toInt(double value)
{
    if (std::isnan(value)) return 0;
    // Values inside the range are truncated toward zero, so -2.7 gives -2.
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}

LineReader::LineReader(std::FILE* file, std::size_t maxLength, std::size_t chunk)
    : file_(file), maxLength_(maxLength), buffer_(chunk)
{
}

bool LineReader::fill()
{
    // Returns false at end of file, with no file, when the buffer is full, or when a read brings
    // nothing.
    if (eof_ || !file_) return false;
    // Moving the unread bytes to the front and adding begin_ to consumed_ keeps consumed_ + begin_
    // the same file offset.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        consumed_ += begin_;
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size()) return false;
    const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    if (got == 0) eof_ = true;
    end_ += got;
    return got > 0;
}

bool LineReader::nextSlow(std::string_view& line)
{
    long_.clear();
    bool spanning = false;
    // The offset is taken before any chunk is drained, so it marks where the line starts.
    lineOffset_ = consumed_ + begin_;
    for (;;) {
        const char* base = buffer_.data() + begin_;
        const std::size_t avail = end_ - begin_;
        const void* nl = avail ? std::memchr(base, '\n', avail) : nullptr;
        if (nl) {
            const std::size_t len = static_cast<const char*>(nl) - base;
            begin_ += len + 1;
            if (!spanning) {
                line = std::string_view(base, len < maxLength_ ? len : maxLength_);
                return true;
            }
            if (long_.size() < maxLength_) long_.append(base, std::min(len, maxLength_ - long_.size()));
            line = long_;
            return true;
        }
        // For example, with a 4-byte chunk and the line "abcdefg\n", "abcd" is kept and drained,
        // then "efg\n" is found and appended to long_.
        if (begin_ == 0 && avail == buffer_.size()) {
            // A full buffer without a line end: keep what fits, drain the rest.
            if (long_.size() < maxLength_) long_.append(base, std::min(avail, maxLength_ - long_.size()));
            spanning = true;
            consumed_ += avail;
            begin_ = end_ = 0;
        }
        // A last line without "\n" is still handed out, taken from long_. When nothing is left and
        // no line is spanning, reading ends.
        if (!fill()) {
            const std::size_t rest = end_ - begin_;
            if (rest == 0 && !spanning) return false;
            const char* tail = buffer_.data() + begin_;
            if (long_.size() < maxLength_) long_.append(tail, std::min(rest, maxLength_ - long_.size()));
            begin_ = end_;
            line = long_;
            return true;
        }
    }
}

}  // namespace breakfit
