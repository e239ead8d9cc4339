/*
 * Turns a CelFile into the bytes of one of three CEL layouts and writes them to a file. CelBytes
 * picks the layout. Text builds the version 3 sections as text, and Binary packs the version 4
 * fields into a little-endian ByteSink. Generic packs each per-cell column and each point list
 * into its own big-endian data set and hands them to generic::Build. Text and Binary share Header,
 * which returns the stored header or builds one. Every layout reads intensities, stdevs and pixels
 * by the same index, so each vector must hold cellCount() values.
 */
#include "formats/cel_writer.h"

#include <charconv>

#include "formats/byte_cursor.h"
#include "formats/files.h"
#include "formats/generic_data.h"

namespace korvan::formats {

namespace {

// std::to_chars without a precision gives the shortest text that reads back as the same float, so
// 0.1f becomes "0.1"; 32 bytes is more than any float needs.
std::string Number(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, static_cast<std::size_t>(result.ptr - text));
}

// A stored header is returned unchanged. Otherwise one is built from the dimensions: with cols=4
// and rows=2 it holds Cols=4, Rows=2, GridCornerUR=4 0, GridCornerLR=4 2 and GridCornerLL=0 2.
std::string Header(const CelFile& cel) {
  if (!cel.header.empty()) return cel.header;
  const std::string c = std::to_string(cel.cols), r = std::to_string(cel.rows);
  return "Cols=" + c + "\nRows=" + r + "\nTotalX=" + c + "\nTotalY=" + r +
         "\nOffsetX=0\nOffsetY=0\nGridCornerUL=0 0\nGridCornerUR=" + c + " 0\nGridCornerLR=" + c +
         " " + r + "\nGridCornerLL=0 " + r +
         "\nAxis-invertX=0\nAxisInvertY=0\nswapXY=0\nDatHeader=[0..65535]  demo:CLS=" + c +
         " RWS=" + r + " XIN=1  YIN=1  VE=30        2.0 01/01/26 00:00:00       \x14  \x14 Korvan_Demo.1sq \x14 \x14 \x14 \x14 \x14 \x14 \x14 \x14 \x14 \x14 \x14 6\nAlgorithm=" +
         cel.algorithm + "\nAlgorithmParameters=" + cel.parameters + "\n";
}

// Each point section gives its count, then one tab-separated "x y" line per point, in vector
// order.
void TextPoints(std::string& out, const char* section, const std::vector<CelCell>& points) {
  out += std::string("\n[") + section + "]\nNumberCells=" + std::to_string(points.size()) +
         "\nCellHeader=X\tY\n";
  for (const auto& p : points) out += std::to_string(p.x) + "\t" + std::to_string(p.y) + "\n";
}

std::string Text(const CelFile& cel) {
  std::string out = "[CEL]\nVersion=3\n\n[HEADER]\n" + Header(cel);
  out += "\n[INTENSITY]\nNumberCells=" + std::to_string(cel.cellCount()) +
         "\nCellHeader=X\tY\tMEAN\tSTDV\tNPIXELS\n";
  // Rows run outer and columns inner, so a 2x2 array writes (0,0), (1,0), (0,1), (1,1), the same
  // order as index() in the vectors.
  for (std::int32_t y = 0; y < cel.rows; ++y) {
    for (std::int32_t x = 0; x < cel.cols; ++x) {
      const std::size_t i = cel.index({x, y});
      out += std::to_string(x) + "\t" + std::to_string(y) + "\t" + Number(cel.intensities[i]) + "\t" +
             Number(cel.stdevs[i]) + "\t" + std::to_string(cel.pixels[i]) + "\n";
    }
  }
  TextPoints(out, "MASKS", cel.masks);
  TextPoints(out, "OUTLIERS", cel.outliers);
  // The MODIFIED section is always written, and always empty.
  out += "\n[MODIFIED]\nNumberCells=0\nCellHeader=X\tY\tORIGMEAN\n";
  return out;
}

void BinaryPoints(ByteSink& out, const std::vector<CelCell>& points) {
  for (const auto& p : points) {
    // Coordinates are cut to 16 bits, so each point takes four bytes.
    out.U16(static_cast<std::uint16_t>(p.x));
    out.U16(static_cast<std::uint16_t>(p.y));
  }
}

std::string Binary(const CelFile& cel) {
  ByteSink out(false);
  out.U32(64);
  out.U32(4);
  // Rows come before cols here, the reverse of the text header.
  out.U32(static_cast<std::uint32_t>(cel.rows));
  out.U32(static_cast<std::uint32_t>(cel.cols));
  out.U32(static_cast<std::uint32_t>(cel.cellCount()));
  out.String(Header(cel));
  out.String(cel.algorithm);
  out.String(cel.parameters);
  out.U32(2);  // cell margin
  out.U32(static_cast<std::uint32_t>(cel.outliers.size()));
  out.U32(static_cast<std::uint32_t>(cel.masks.size()));
  out.U32(0);  // no sub-grids
  // Each cell takes ten bytes: two floats and a 16-bit pixel count.
  for (std::size_t i = 0; i < cel.cellCount(); ++i) {
    out.F32(cel.intensities[i]);
    out.F32(cel.stdevs[i]);
    out.U16(static_cast<std::uint16_t>(cel.pixels[i]));
  }
  // Mask points are written before outlier points, even though the outlier count precedes the mask
  // count in the fixed fields above.
  BinaryPoints(out, cel.masks);
  BinaryPoints(out, cel.outliers);
  return std::move(out.bytes());
}

generic::SetToWrite PointSet(const char* name, const std::vector<CelCell>& points) {
  ByteSink data(true);
  for (const auto& p : points) {
    data.U16(static_cast<std::uint16_t>(p.x));
    data.U16(static_cast<std::uint16_t>(p.y));
  }
  // Each point becomes one row of two 2-byte columns, X then Y, and the set has as many rows as
  // there are points.
  return {name, {{"X", generic::Int16, 2}, {"Y", generic::Int16, 2}},
          static_cast<std::uint32_t>(points.size()), std::move(data.bytes())};
}

std::string Generic(const CelFile& cel) {
  const auto cells = static_cast<std::uint32_t>(cel.cellCount());
  ByteSink intensity(true), deviation(true), pixels(true);
  for (std::size_t i = 0; i < cel.cellCount(); ++i) {
    intensity.F32(cel.intensities[i]);
    deviation.F32(cel.stdevs[i]);
    pixels.U16(static_cast<std::uint16_t>(cel.pixels[i]));
  }
  // The three per-cell sets each have cellCount() rows. Of the text fields, only the algorithm
  // name reaches this layout, through the parameters below.
  const std::vector<generic::SetToWrite> sets = {
      {"Intensity", {{"Intensity", generic::Float32, 4}}, cells, std::move(intensity.bytes())},
      {"StdDev", {{"StdDev", generic::Float32, 4}}, cells, std::move(deviation.bytes())},
      {"Pixel", {{"Pixel", generic::Int16, 2}}, cells, std::move(pixels.bytes())},
      PointSet("Outlier", cel.outliers),
      PointSet("Mask", cel.masks),
  };
  const std::vector<generic::Parameter> parameters = {
      generic::IntegerParameter("affymetrix-cel-rows", cel.rows),
      generic::IntegerParameter("affymetrix-cel-cols", cel.cols),
      generic::TextParameter("affymetrix-algorithm-name", cel.algorithm),
  };
  return generic::Build("affymetrix-calvin-intensity", parameters, "Default Group", sets);
}

}  // namespace

std::string CelBytes(const CelFile& cel, CelFormat format) {
  switch (format) {
    case CelFormat::Text3: return Text(cel);
    case CelFormat::Binary4: return Binary(cel);
    case CelFormat::Generic: break;
  }
  // Generic leaves the switch by break, so every enum value reaches a return.
  return Generic(cel);
}

void WriteCel(const std::string& path, const CelFile& cel, CelFormat format) {
  // The whole file is built in memory first and then written in a single call.
  FileWriter out(path);
  out.Write(CelBytes(cel, format));
  out.Close();
}

}  // namespace korvan::formats
