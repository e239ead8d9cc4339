// The array image of a cel session, from small written CEL files.
#include <gtest/gtest.h>

#include <cstdint>

#include "cel_image.h"
#include "formats/cel_writer.h"
#include "source_view.h"
#include "temp_folder.h"

namespace track_server_test {
namespace {

using namespace track_server;
using korvan::formats::CelFile;

// 4 columns x 2 rows; intensities 2^(x + 1) on row 0 and 2^1 on row 1.
CelFile SmallArray() {
  CelFile cel;
  cel.cols = 4;
  cel.rows = 2;
  cel.intensities = {2, 4, 8, 16, 2, 2, 2, 2};
  cel.stdevs.assign(8, 1.0f);
  cel.pixels.assign(8, 9);
  cel.masks = {{3, 1}};
  cel.outliers = {{0, 1}};
  return cel;
}

TEST(CelImage, PixelsAreBinnedLogIntensitiesWithMarkedCells) {
  // One cell a pixel: log2 1..4 on the top row spans the grey scale.
  const CelPicture whole = picture_of(SmallArray(), 512);
  ASSERT_EQ(whole.width, 4);
  ASSERT_EQ(whole.height, 2);
  EXPECT_EQ(whole.pixels[3], 253);  // the brightest cell at the 99th percentile
  EXPECT_EQ(whole.pixels[4], kOutlierPixel);
  EXPECT_EQ(whole.pixels[7], kMaskedPixel);
  EXPECT_LT(whole.pixels[1], whole.pixels[2]);

  // Two cells a side: two pixels of four cells each; the mask wins the
  // right-hand pixel, the outlier the left.
  const CelPicture binned = picture_of(SmallArray(), 2);
  EXPECT_EQ(binned.cells_per_side, 2);
  ASSERT_EQ(binned.pixels.size(), 2u);
  EXPECT_EQ(binned.pixels[0], kOutlierPixel);
  EXPECT_EQ(binned.pixels[1], kMaskedPixel);
}

TEST(CelImage, BmpHeaderAndRowsFromTheBottom) {
  const CelPicture picture = picture_of(SmallArray(), 512);
  const std::string bmp = bmp_of(picture);
  const auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 3])) << 24;
  };
  ASSERT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(u32(2), bmp.size());
  EXPECT_EQ(u32(18), 4u);  // width
  EXPECT_EQ(u32(22), 2u);  // height
  const std::size_t pixels = u32(10);
  // The bottom row (the array's row 1) comes first.
  EXPECT_EQ(static_cast<unsigned char>(bmp[pixels]), kOutlierPixel);
  EXPECT_EQ(static_cast<unsigned char>(bmp[pixels + 4 + 3]), 253);
}

TEST(CelImage, Base64OfEveryTailLength) {
  EXPECT_EQ(base64(""), "");
  EXPECT_EQ(base64("f"), "Zg==");
  EXPECT_EQ(base64("fo"), "Zm8=");
  EXPECT_EQ(base64("foo"), "Zm9v");
  EXPECT_EQ(base64("foob"), "Zm9vYg==");
}

TEST(CelView, DrawsEachLayoutAndSaysWhyNot) {
  TempFolder dir;
  for (const auto format : {korvan::formats::CelFormat::Text3, korvan::formats::CelFormat::Binary4,
                            korvan::formats::CelFormat::Generic}) {
    const std::string path = (dir.path() / "a.cel").string();
    korvan::formats::WriteCel(path, SmallArray(), format);
    const SourceView view = build_cel_view(path);
    EXPECT_NE(view.html.find("4 columns &times; 2 rows"), std::string::npos) << view.html;
    EXPECT_NE(view.html.find("src=\"data:image/bmp;base64,Qk"), std::string::npos);
    EXPECT_NE(view.html.find("Masked cells</th><td>1 (red)"), std::string::npos);
  }
  const auto cut = dir.write("cut.cel", std::string("\x40\0\0\0\x04\0\0\0", 8));
  EXPECT_NE(build_cel_view(cut.string()).html.find("Not drawn: "), std::string::npos);
  EXPECT_NE(build_cel_view((dir.path() / "missing.cel").string()).html.find("Not drawn: the file is missing"),
            std::string::npos);
}

}  // namespace
}  // namespace track_server_test
