#pragma once
// Writes BAR signal files for tests and benchmarks: big-endian, version 1.0
// or 2.0, the usual two columns (int32 position, float value) unless told
// otherwise. Fields can be overridden to make files the reader must refuse.

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace track_server_test {

struct BarPoint {
  std::int32_t position;
  float value;
};

struct BarSeq {
  std::string name;
  std::vector<BarPoint> points;
  std::optional<std::int32_t> declared_points;  // none: the real count
};

struct BarSpec {
  float version = 2.0f;
  std::vector<std::int32_t> columns{2, 1};
  std::vector<BarSeq> sequences;
  std::optional<std::int32_t> declared_sequences;  // none: the real count
  std::string trailer;                   // bytes after the last sequence
};

class BarWriter {
 public:
  void u32(std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out_ += static_cast<char>((v >> shift) & 0xFF);
  }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
  void str(const std::string& s) {
    i32(static_cast<std::int32_t>(s.size()));
    out_ += s;
  }
  void raw(const std::string& s) { out_ += s; }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

inline std::string bar_bytes(const BarSpec& spec) {
  BarWriter b;
  b.raw(std::string("barr\r\n\032\n", 8));
  b.f32(spec.version);
  b.i32(spec.declared_sequences.value_or(static_cast<std::int32_t>(spec.sequences.size())));
  b.i32(static_cast<std::int32_t>(spec.columns.size()));
  for (auto c : spec.columns) b.i32(c);
  b.i32(1);  // one tag/value pair, which the reader must step over
  b.str("scale");
  b.str("linear");
  const bool v2 = spec.version >= 2.0f;
  for (const auto& seq : spec.sequences) {
    b.str(seq.name);
    if (v2) b.str("Hs");
    b.str("hg18");
    if (v2) {
      b.i32(1);
      b.str("strand");
      b.str("+");
    }
    b.i32(seq.declared_points.value_or(static_cast<std::int32_t>(seq.points.size())));
    for (const auto& p : seq.points) {
      b.i32(p.position);
      b.f32(p.value);
    }
  }
  b.raw(spec.trailer);
  return b.take();
}

}  // namespace track_server_test
