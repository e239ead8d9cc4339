// The reader's view of array files, for comparison with another reader:
// `write DIR` writes small CEL files (one per layout) and BPMAP files (one
// per version) with our writers; `dump FILE` prints what our reader takes
// from a CEL or BPMAP file as tab-separated lines.

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>

#include "formats/bpmap.h"
#include "formats/bpmap_writer.h"
#include "formats/cel.h"
#include "formats/cel_writer.h"
#include "formats/format_error.h"
#include "small_array_files.h"

using namespace korvan::formats;

namespace {

// to_chars with no precision writes the shortest text that reads back as the same float, so two
// readers' numbers compare exactly.
std::string Number(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, static_cast<std::size_t>(result.ptr - text));
}

using korvan::test::SmallBpmap;
using korvan::test::SmallCel;

// False when text is shorter than end.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Cells, masks and outliers are all numbered from 1, the same way: index i, or cel.index of a mask
// or outlier entry, plus one, so the first cell prints as "cell\t1".
void DumpCel(const std::string& path) {
  const CelFile cel = ReadCel(path);
  std::cout << "dim\t" << cel.cols << "\t" << cel.rows << "\n";
  for (std::size_t i = 0; i < cel.cellCount(); ++i) {
    std::cout << "cell\t" << i + 1 << "\t" << Number(cel.intensities[i]) << "\t" << Number(cel.stdevs[i])
              << "\t" << cel.pixels[i] << "\n";
  }
  for (const auto& c : cel.masks) std::cout << "mask\t" << cel.index(c) + 1 << "\n";
  for (const auto& c : cel.outliers) std::cout << "outlier\t" << cel.index(c) + 1 << "\n";
}

// Each sequence line carries its probe count and is followed by its probe lines; strand is cast to
// int so it prints as a number.
void DumpBpmap(const std::string& path) {
  const BpmapFile bpmap = ReadBpmap(path);
  for (const auto& s : bpmap.sequences) {
    std::cout << "sequence\t" << s.name << "\t" << s.group << "\t" << s.version << "\t" << (s.pmOnly ? 1 : 0)
              << "\t" << s.probes.size() << "\n";
    for (const auto& p : s.probes) {
      std::cout << "probe\t" << s.name << "\t" << p.x << "\t" << p.y << "\t" << p.mmX << "\t" << p.mmY << "\t"
                << p.bases << "\t" << Number(p.matchScore) << "\t" << p.position << "\t" << int(p.strand)
                << "\n";
    }
  }
}

}  // namespace

// Exit status 2 for wrong use, 1 when a reader or writer throws FormatError, 0 otherwise; other
// exceptions are not caught.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: array_files_probe write DIR | dump FILE\n";
    return 2;
  }
  const std::string mode = argv[1], target = argv[2];
  try {
    if (mode == "write") {
      // The same SmallCel goes out in three CEL formats, and SmallBpmap in versions 1 to 3, so the
      // other reader can be checked against each layout.
      WriteCel(target + "/ours_v3.cel", SmallCel(), CelFormat::Text3);
      WriteCel(target + "/ours_v4.cel", SmallCel(), CelFormat::Binary4);
      WriteCel(target + "/ours_generic.cel", SmallCel(), CelFormat::Generic);
      for (int version = 1; version <= 3; ++version) {
        WriteBpmap(target + "/ours_v" + std::to_string(version) + ".bpmap", SmallBpmap(version));
      }
    } else if (mode == "dump") {
      // Only the ".bpmap" suffix picks the BPMAP reader; any other file is read as CEL.
      if (EndsWith(target, ".bpmap")) DumpBpmap(target); else DumpCel(target);
    } else {
      std::cerr << "unknown mode " << mode << "\n";
      return 2;
    }
  } catch (const FormatError& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
