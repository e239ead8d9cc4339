// The signal file reader: values of good files, refusals of bad ones.
#include <gtest/gtest.h>

#include "bar_file.h"
#include "bar_writer.h"

namespace track_server_test {
namespace {

using track_server::BarRead;
using track_server::parse_bar;

// Copies each point through position(i) and value(i) so a sequence can be compared with a plain
// vector of pairs.
std::vector<std::pair<std::int32_t, float>> points_of(const track_server::BarSequence& seq) {
  std::vector<std::pair<std::int32_t, float>> out;
  for (std::size_t i = 0; i < seq.count; ++i) out.emplace_back(seq.position(i), seq.value(i));
  return out;
}

BarSpec two_sequences(float version) {
  BarSpec spec;
  spec.version = version;
  // chr1 has three ascending points and chr2 has one; the trailer gives the reader bytes after the
  // last sequence that it must ignore.
  spec.sequences = {{"chr1", {{10, 1.5f}, {20, -2.0f}, {30, 0.25f}}, {}}, {"chr2", {{5, 7.0f}}, {}}};
  spec.trailer = "END\n\x01\x02";
  return spec;
}

TEST(BarReader, ReadsBothVersionsWithTwoSequencesAndIgnoresATrailer) {
  // The same points are read from both versions; bar_bytes writes the extra per-sequence fields
  // only when the version is 2.0 or higher.
  for (float version : {1.0f, 2.0f}) {
    SCOPED_TRACE(version);
    BarRead read = parse_bar(bar_bytes(two_sequences(version)));
    ASSERT_TRUE(read.signal) << read.error;
    EXPECT_EQ(read.signal->version, version);
    ASSERT_EQ(read.signal->sequences.size(), 2u);
    const auto* chr1 = read.signal->find("chr1");
    ASSERT_NE(chr1, nullptr);
    EXPECT_EQ(points_of(*chr1), (std::vector<std::pair<std::int32_t, float>>{{10, 1.5f}, {20, -2.0f}, {30, 0.25f}}));
    const auto* chr2 = read.signal->find("chr2");
    ASSERT_NE(chr2, nullptr);
    EXPECT_EQ(points_of(*chr2), (std::vector<std::pair<std::int32_t, float>>{{5, 7.0f}}));
    EXPECT_EQ(read.signal->find("chr3"), nullptr);
  }
}

TEST(BarReader, RangeTakesBothEndsOfTheRegion) {
  BarRead read = parse_bar(bar_bytes(two_sequences(2.0f)));
  ASSERT_TRUE(read.signal);
  const auto& chr1 = *read.signal->find("chr1");
  using Range = std::pair<std::size_t, std::size_t>;
  // As these cases show, range returns the half-open index span of points whose positions lie
  // inside the region, both ends included: 10..30 covers positions 10, 20 and 30, giving (0, 3);
  // 11..29 covers only 20, giving (1, 2); a region past the last point gives (3, 3); one before
  // the first gives (0, 0).
  EXPECT_EQ(chr1.range(10, 30), Range(0, 3));
  EXPECT_EQ(chr1.range(11, 29), Range(1, 2));
  EXPECT_EQ(chr1.range(31, 100), Range(3, 3));
  EXPECT_EQ(chr1.range(1, 9), Range(0, 0));
  EXPECT_EQ(chr1.range(20, 20), Range(1, 2));
}

TEST(BarReader, RefusesWhatItDoesNotDescribeWithTheReason) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // Each case starts from the valid two-sequence file with one field changed, so the expected
  // failure comes from that change alone.
  auto spec = [](auto change) {
    BarSpec s = two_sequences(2.0f);
    change(s);
    return bar_bytes(s);
  };
  const std::string good = bar_bytes(two_sequences(2.0f));
  // Trimming the six trailer bytes plus three more leaves chr2's last point three bytes short.
  // With the sequence count set to 2147483647, the reader reads both real sequences, then runs out
  // of bytes in sequence 3.
  const std::vector<Case> cases = {
      {"not BAR", "barr\r\n\032X" + good.substr(8), "not a BAR file"},
      {"empty", "", "not a BAR file"},
      {"version 3", spec([](BarSpec& s) { s.version = 3.0f; }), "version"},
      {"three columns", spec([](BarSpec& s) { s.columns = {2, 1, 1}; }), "columns (types 2, 1, 1)"},
      {"double values", spec([](BarSpec& s) { s.columns = {2, 0}; }), "columns (types 2, 0)"},
      {"cut in the header", good.substr(0, 20), "ends inside its header"},
      {"cut in the points", good.substr(0, good.size() - 6 - 3), "more than the file holds"},
      {"absurd point count", spec([](BarSpec& s) { s.sequences[0].declared_points = 0x7FFFFFFF; }),
       "declares 2147483647 points, more than the file holds"},
      {"absurd sequence count", spec([](BarSpec& s) { s.declared_sequences = 0x7FFFFFFF; }),
       "ends inside sequence 3 of 2147483647"},
      {"absurd column count",
       [&] {
         // The first 16 bytes are the 8-byte magic, the version and the sequence count. The column
         // count of 2147483647 is followed by nothing, so the header is cut off.
         BarWriter b;
         b.raw(good.substr(0, 16));
         b.i32(0x7FFFFFFF);
         return b.take();
       }(),
       "ends inside its header"},
      {"negative point count", spec([](BarSpec& s) { s.sequences[0].declared_points = -5; }),
       "negative number of points"},
      {"negative sequence count", spec([](BarSpec& s) { s.declared_sequences = -1; }), "negative count"},
      {"unsorted", spec([](BarSpec& s) { s.sequences[1].points = {{9, 1}, {3, 2}}; }), "not in ascending order"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BarRead read = parse_bar(c.bytes);
    EXPECT_FALSE(read.signal);
    // Each refusal is checked by a substring of the error, so the message can carry more detail
    // than the reason given here.
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
  }
}

}  // namespace
}  // namespace track_server_test
