// CEL and BPMAP files: what our writers write our readers read back in each
// layout and version, the files affxparser wrote read as it wrote them, and
// damaged files are refused with a message naming the file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/bpmap.h"
#include "formats/bpmap_writer.h"
#include "formats/cel.h"
#include "formats/cel_writer.h"
#include "formats/format_error.h"
#include "small_array_files.h"
#include "tool_process.h"

namespace korvan::tools::test {
namespace {

using namespace formats;

const std::string kArrays = std::string(KORVAN_TOOL_DATA) + "/../arrays/";

using korvan::test::SmallBpmap;
using korvan::test::SmallCel;

class CelLayouts : public ::testing::TestWithParam<CelFormat> {};

TEST_P(CelLayouts, WrittenCellsMasksAndOutliersReadBack) {
  const CelFile written = SmallCel();
  const CelFile read = ParseCel("small.cel", CelBytes(written, GetParam()));
  EXPECT_EQ(read.format, GetParam());
  EXPECT_EQ(read.cols, 5);
  EXPECT_EQ(read.rows, 3);
  EXPECT_EQ(read.intensities, written.intensities);
  EXPECT_EQ(read.stdevs, written.stdevs);
  EXPECT_EQ(read.pixels, written.pixels);
  EXPECT_EQ(read.masks, written.masks);
  EXPECT_EQ(read.outliers, written.outliers);
  // Cell (x, y) sits at y * cols + x.
  EXPECT_EQ(read.intensities[read.index({3, 2})], 100.25f + 17.5f * 13);
}

INSTANTIATE_TEST_SUITE_P(Formats, CelLayouts,
                         ::testing::Values(CelFormat::Text3, CelFormat::Binary4, CelFormat::Generic));

TEST(CelText, BlanksCrLfAndUnknownSectionsAreAccepted) {
  const std::string text =
      "[CEL]\r\nVersion=3\r\n\r\n[HEADER]\r\nCols=2\r\nRows=1\r\n\r\n[INTENSITY]\r\n"
      "NumberCells=2\r\nCellHeader=X\tY\tMEAN\tSTDV\tNPIXELS\r\n  1\t  0\t7.5\t1.0\t16\r\n"
      "  0\t  0\t3.0\t0.5\t16\r\n\r\n[MASKS]\r\nNumberCells=1\r\nCellHeader=X\tY\r\n1\t0\r\n"
      "\r\n[MODIFIED]\r\nNumberCells=0\r\nCellHeader=X\tY\tORIGMEAN\r\n";
  const CelFile cel = ParseCel("crlf.cel", text);
  EXPECT_EQ(cel.intensities, (std::vector<float>{3.0f, 7.5f}));
  EXPECT_EQ(cel.masks, (std::vector<CelCell>{{1, 0}}));
  EXPECT_TRUE(cel.outliers.empty());
}

TEST(Bpmap, EachVersionReadsBackItsSequencesAndProbes) {
  for (int version = 1; version <= 3; ++version) {
    SCOPED_TRACE(version);
    const BpmapFile read = ParseBpmap("small.bpmap", BpmapBytes(SmallBpmap(version)));
    BpmapFile expected = SmallBpmap(version);
    ASSERT_EQ(read.version, version);
    ASSERT_EQ(read.sequences.size(), 2u);
    for (std::size_t s = 0; s < 2; ++s) {
      EXPECT_EQ(read.sequences[s].name, expected.sequences[s].name);
      EXPECT_EQ(read.sequences[s].probes, expected.sequences[s].probes);
      // Only version 3 can mark a sequence PM-only; before it, all are PM/MM.
      EXPECT_EQ(read.sequences[s].pmOnly, version == 3 && expected.sequences[s].pmOnly);
    }
    // Versions 1 has no group, version names or parameters.
    EXPECT_EQ(read.sequences[0].group, version >= 2 ? "Demo" : "");
    EXPECT_EQ(read.sequences[0].parameters.size(), version >= 2 ? 1u : 0u);
  }
}

// Files written by Bioconductor's affxparser (createCel + updateCel, and
// writeTpmap + tpmap2bpmap), committed as they came.
TEST(AffxparserFiles, ReadAsWritten) {
  const CelFile cel = ReadCel(kArrays + "made_by_affxparser.cel");
  EXPECT_EQ(cel.format, CelFormat::Binary4);
  ASSERT_EQ(cel.cols, 5);
  ASSERT_EQ(cel.rows, 3);
  for (std::size_t i = 0; i < cel.cellCount(); ++i) {
    EXPECT_FLOAT_EQ(cel.intensities[i], (100.25f + 17.5f * static_cast<float>(i)) * 3 + 0.5f);
    EXPECT_EQ(cel.pixels[i], 10 + static_cast<int>(i));
  }
  const BpmapFile bpmap = ReadBpmap(kArrays + "made_by_affxparser.bpmap");
  ASSERT_EQ(bpmap.sequences.size(), 2u);
  EXPECT_EQ(bpmap.sequences[0].name, "chr1");
  EXPECT_FALSE(bpmap.sequences[0].pmOnly);
  EXPECT_TRUE(bpmap.sequences[1].pmOnly);
  // tpmap2bpmap orders a sequence's probes by position and keeps no score.
  EXPECT_EQ(bpmap.sequences[0].probes[0],
            (BpmapProbe{0, 0, 0, 1, "TTTTGGGGCCCCAAAATTTTGGGGC", 1.0f, 10, 0}));
  EXPECT_EQ(bpmap.sequences[1].probes[0].position, 1234u);
}

struct Damaged {
  const char* label;
  std::string bytes;
  const char* message;
};

void PrintTo(const Damaged& c, std::ostream* out) { *out << c.label; }

std::string Cut(const std::string& bytes, std::size_t keep) { return bytes.substr(0, keep); }

std::string WithU32(std::string bytes, std::size_t at, std::uint32_t value, bool bigEndian) {
  for (int i = 0; i < 4; ++i) {
    const int shift = 8 * (bigEndian ? 3 - i : i);
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> shift) & 0xff);
  }
  return bytes;
}

const std::string kV4 = CelBytes(SmallCel(), CelFormat::Binary4);
const std::string kText = CelBytes(SmallCel(), CelFormat::Text3);
const std::string kGeneric = CelBytes(SmallCel(), CelFormat::Generic);
const std::string kBpmap = BpmapBytes(SmallBpmap(3));
// After magic, version, rows, cols, cells, the three strings and the margin
// come the outlier count, then the mask count.
std::size_t V4MaskCountAt() {
  const CelFile cel = ParseCel("v4", kV4);
  return 20 + 4 + cel.header.size() + 4 + cel.algorithm.size() + 4 + cel.parameters.size() + 4 + 4;
}

// Byte 12: the first sequence's name "chr1" (length at 20, mapping at 28,
// offset at 32, probe count at 36).
constexpr std::size_t kFirstProbeCount = 8 + 4 + 4 + 4 + 4 + 4 + 4;

// PARSE must refuse BYTES, naming the file, with MESSAGE in its words.
template <typename Parse>
void ExpectRefused(Parse parse, const char* name, const Damaged& c) {
  try {
    parse(name, c.bytes);
    FAIL() << "accepted";
  } catch (const FormatError& error) {
    EXPECT_EQ(error.file(), name);
    EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
  }
}

class DamagedCel : public ::testing::TestWithParam<Damaged> {};

TEST_P(DamagedCel, IsRefusedNamingTheFile) { ExpectRefused(ParseCel, "damaged.cel", GetParam()); }

const Damaged kDamagedCels[] = {
    {"v4_cut_inside_cells", Cut(kV4, kV4.size() - 30), "the array's 15 cells cannot fit in the"},
    {"v4_mask_count_beyond_file", WithU32(kV4, V4MaskCountAt(), 1u << 30, false),
     "the mask and outlier counts: 1073741827 announced"},
    {"v4_rows_beyond_file", WithU32(kV4, 8, 100000, false), "cannot fit in the"},
    {"text_cut_inside_intensity", Cut(kText, kText.find("\n3\t1\t")), "ends inside the INTENSITY section"},
    {"text_cell_outside", std::string(kText).replace(kText.find("\n4\t2\t"), 3, "\n9\t2"), "outside the array"},
    {"text_second_header", kText + "[HEADER]\nCols=1\nRows=1\n", "a second [HEADER] section"},
    {"generic_cut", Cut(kGeneric, kGeneric.size() - 20), "a data set's column count: 2 announced"},
    {"not_a_cel", "@HD\tVN:1.0\n", "not a CEL file"},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedCel, ::testing::ValuesIn(kDamagedCels),
                         [](const auto& info) { return std::string(info.param.label); });

class DamagedBpmap : public ::testing::TestWithParam<Damaged> {};

TEST_P(DamagedBpmap, IsRefusedNamingTheFile) { ExpectRefused(ParseBpmap, "damaged.bpmap", GetParam()); }

const Damaged kDamagedBpmaps[] = {
    {"probe_count_beyond_file", WithU32(kBpmap, kFirstProbeCount, 5000, true),
     "the probes of sequence \"chr1\": 5000 announced"},
    {"sequence_count_beyond_file", WithU32(kBpmap, 12, 0x7fffffff, true), "the sequence count: 2147483647 announced"},
    {"cut_inside_probes", Cut(kBpmap, kBpmap.size() - 5), "the probes of sequence \"chr2\": 1 announced"},
    {"version_4", WithU32(kBpmap, 8, 0x40800000, true), "BPMAP version 4"},
    {"bad_magic", "PHT6\r\n\032\n" + kBpmap.substr(8), "not a BPMAP file"},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedBpmap, ::testing::ValuesIn(kDamagedBpmaps),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace korvan::tools::test
