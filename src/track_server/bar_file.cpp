/*
 * Reads BAR signal files, whose header and points are big-endian, checking every length against
 * the bytes left before using it. A parse yields either a BarSignal or a reason for refusing the
 * file. Each BarSequence's points stay inside the file's buffer, which BarSignal holds through a
 * shared pointer so those pointers stay valid. position and value decode a point on demand, and
 * range binary-searches positions, which the parser has checked are ascending.
 */
#include "bar_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace track_server {

namespace {

constexpr std::string_view kMagic("barr\r\n\032\n", 8);
constexpr std::int32_t kInt32Column = 2;
constexpr std::int32_t kFloatColumn = 1;
constexpr std::size_t kPointBytes = 8;

std::uint32_t big_endian_u32(const unsigned char* b) {
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

// A cursor over the file's bytes; every read checks what remains, so no
// count from the file sizes anything before the bytes are known to be there.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : rest_(bytes) {}

  std::size_t remaining() const { return rest_.size(); }

  // Returns nothing once fewer than 4 bytes remain, leaving the cursor where it was; i32, f32 and
  // str build on it, so a short file shows up as an empty optional rather than a read past the
  // end.
  std::optional<std::uint32_t> u32() {
    if (rest_.size() < 4) return std::nullopt;
    auto b = reinterpret_cast<const unsigned char*>(rest_.data());
    rest_.remove_prefix(4);
    return big_endian_u32(b);
  }
  std::optional<std::int32_t> i32() {
    auto v = u32();
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
  }
  std::optional<float> f32() {
    auto v = u32();
    if (!v) return std::nullopt;
    return std::bit_cast<float>(*v);
  }
  std::optional<std::string_view> bytes(std::size_t n) {
    if (rest_.size() < n) return std::nullopt;
    std::string_view out = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return out;
  }
  // A 4-byte length, then that many bytes; a length beyond the remaining bytes fails before
  // anything is copied.
  std::optional<std::string> str() {
    auto n = u32();
    if (!n) return std::nullopt;
    auto b = bytes(*n);
    if (!b) return std::nullopt;
    return std::string(*b);
  }
  // Tag/value pairs, skipped: nothing drawn depends on them.
  bool skip_pairs() {
    auto n = i32();
    // Each pair is two length-prefixed strings. A negative count is refused, and a count larger
    // than the data holds stops at the first string that does not fit.
    if (!n || *n < 0) return false;
    for (std::int32_t i = 0; i < *n; ++i)
      if (!str() || !str()) return false;
    return true;
  }

 private:
  std::string_view rest_;
};

// A result with no signal, only the reason the file was refused.
BarRead refuse(std::string why) { return {std::nullopt, std::move(why)}; }

std::string column_list(const std::vector<std::int32_t>& types) {
  std::string out;
  for (auto t : types) out += (out.empty() ? "" : ", ") + std::to_string(t);
  return out;
}

}  // namespace

// Point i starts at byte 8*i: a 4-byte position, then a 4-byte float value.
std::int32_t BarSequence::position(std::size_t i) const {
  return static_cast<std::int32_t>(big_endian_u32(points + i * kPointBytes));
}

float BarSequence::value(std::size_t i) const { return std::bit_cast<float>(big_endian_u32(points + i * kPointBytes + 4)); }

std::pair<std::size_t, std::size_t> BarSequence::range(std::int64_t from, std::int64_t to) const {
  // The first index whose position is not below the bound.
  auto first_not_below = [this](std::size_t lo, std::int64_t bound) {
    std::size_t hi = count;
    while (lo < hi) {
      std::size_t mid = lo + (hi - lo) / 2;
      if (position(mid) < bound) lo = mid + 1;
      else hi = mid;
    }
    return lo;
  };
  std::size_t first = first_not_below(0, from);
  // Covers positions in [from, to] inclusive, returned as a half-open index pair. With positions
  // 10, 20, 20, 30, range(15, 20) gives {1, 3}. The second search starts at first, and to < from
  // gives an empty pair.
  std::size_t last = to < from ? first : first_not_below(first, to + 1);
  return {first, last};
}

const BarSequence* BarSignal::find(std::string_view name) const {
  for (const auto& s : sequences)
    if (s.name == name) return &s;
  return nullptr;
}

std::size_t BarSignal::points() const {
  std::size_t n = 0;
  for (const auto& s : sequences) n += s.count;
  return n;
}

BarRead parse_bar(std::string_view bytes) {
  // Copies the bytes so the parsed signal owns its buffer apart from the caller's view.
  std::shared_ptr<unsigned char[]> copy(new unsigned char[bytes.size()]);
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  return parse_bar(std::move(copy), bytes.size());
}

BarRead parse_bar(BarBytes bytes, std::size_t size) {
  Cursor in(std::string_view(reinterpret_cast<const char*>(bytes.get()), size));
  // A file shorter than the mark gives an empty optional, which also compares unequal and is
  // refused.
  if (in.bytes(kMagic.size()) != kMagic) return refuse("it is not a BAR file (its first bytes are not the BAR mark)");
  auto version = in.f32();
  if (!version) return refuse("the file ends inside its header");
  if (*version != 1.0f && *version != 2.0f)
    return refuse("its version is not 1.0 or 2.0, the versions this server reads");
  const bool v2 = *version == 2.0f;
  auto nseq = in.i32();
  auto ncol = in.i32();
  if (!nseq || !ncol) return refuse("the file ends inside its header");
  if (*nseq < 0 || *ncol < 0) return refuse("its header holds a negative count");
  // Each column type takes 4 bytes: a count the file cannot hold is refused
  // before anything is sized by it.
  if (static_cast<std::size_t>(*ncol) > in.remaining() / 4) return refuse("the file ends inside its header");
  std::vector<std::int32_t> types;
  // The check above leaves four bytes per column, so each i32 here holds a value.
  for (std::int32_t i = 0; i < *ncol; ++i) types.push_back(*in.i32());
  // Requires exactly two columns, in this order, for version 1 and version 2 alike.
  if (types != std::vector<std::int32_t>{kInt32Column, kFloatColumn})
    return refuse("its columns (types " + column_list(types) +
                  ") are not the signal layout drawn here: position (int32) and value (float)");
  if (!in.skip_pairs()) return refuse("the file ends inside its header");

  BarSignal signal;
  signal.version = *version;
  signal.bytes = bytes;
  for (std::int32_t s = 0; s < *nseq; ++s) {
    const std::string where = "sequence " + std::to_string(s + 1) + " of " + std::to_string(*nseq);
    BarSequence seq;
    auto name = in.str();
    if (!name) return refuse("the file ends inside " + where);
    seq.name = std::move(*name);
    // Version 2 adds a group string and its own tag/value pairs to each sequence.
    if (v2 && !in.str()) return refuse("the file ends inside " + where);  // group
    if (!in.str()) return refuse("the file ends inside " + where);        // sequence version
    if (v2 && !in.skip_pairs()) return refuse("the file ends inside " + where);
    auto npoints = in.i32();
    if (!npoints) return refuse("the file ends inside " + where);
    if (*npoints < 0) return refuse(where + " has a negative number of points");
    // Comparing against remaining()/8 avoids multiplying the count, so the product taken next
    // cannot exceed the bytes left.
    if (static_cast<std::size_t>(*npoints) > in.remaining() / kPointBytes)
      return refuse(where + " declares " + std::to_string(*npoints) + " points, more than the file holds");
    // The count is checked above; the points stay where they are.
    seq.count = static_cast<std::size_t>(*npoints);
    seq.points = reinterpret_cast<const unsigned char*>(in.bytes(seq.count * kPointBytes)->data());
    bool ascending = true;
    // Equal neighbours pass; range's binary search needs positions that never decrease.
    for (std::size_t i = 1; i < seq.count; ++i) ascending &= seq.position(i - 1) <= seq.position(i);
    if (!ascending) return refuse("the positions of " + where + " (" + seq.name + ") are not in ascending order");
    signal.sequences.push_back(std::move(seq));
  }
  return {std::move(signal), {}};
}

}  // namespace track_server
