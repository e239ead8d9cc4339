// The display server's readers of the files a page draws: the BED12 gene
// file, a motif matrix and a tab-delimited result. The input's first byte
// picks the reader, the rest is the file. Nothing may crash, and no "<" of
// the file may reach the drawing unescaped: the drawing of the file with
// every "<" replaced by "!" (which means no more to these readers than "<")
// must hold as many "<" as the drawing of the file.

#include <algorithm>
#include <string>

#include "data_table.h"
#include "fuzz_support.h"
#include "gene_svg.h"
#include "motif_logo.h"

namespace {

std::string DrawingOf(char reader, std::string_view text) {
  using namespace track_server;
  switch (static_cast<unsigned char>(reader) % 3) {
    case 0: {
      GeneRead read = parse_gene_file(text);
      if (!read.genes) return read.error;
      std::string out;
      for (const auto& [chrom, genes] : read.genes->chromosomes) {
        if (genes.genes.empty()) continue;
        const std::int64_t start = std::max<std::int64_t>(1, genes.genes.front().start);
        out += render_gene_svg("g", *read.genes, {chrom, start, start + 5000});
      }
      return out;
    }
    case 1: {
      MatrixRead read = parse_matrix(text);
      return read.matrix ? render_logo_svg("m", *read.matrix) + render_logo_svg("rc", reverse_complement(*read.matrix))
                         : read.error;
    }
    default:
      return render_data_plot_svg(parse_data_table(text));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text = korvan_fuzz::AsText(data + 1, size - 1);
  const std::string drawing = DrawingOf(static_cast<char>(data[0]), text);
  std::string plain(text);
  std::replace(plain.begin(), plain.end(), '<', '!');
  const std::string plainDrawing = DrawingOf(static_cast<char>(data[0]), plain);
  FUZZ_CHECK(std::count(drawing.begin(), drawing.end(), '<') ==
             std::count(plainDrawing.begin(), plainDrawing.end(), '<'));
  return 0;
}
