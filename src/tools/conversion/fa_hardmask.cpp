// fa_hardmask: soft-masked repeats (lower-case letters) become N; every
// line keeps its place and width. Plain or gzip input, plain output.

#include <array>

#include "conversion/conversion_tools.h"
#include "formats/fasta.h"
#include "output_file.h"

namespace korvan::tools {

namespace {

// Identity for every byte except 'a' to 'z', which become 'N'; lower-case 'n' and non-base letters
// are masked too.
constexpr std::array<char, 256> MaskTable() {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = static_cast<char>(c);
  for (int c = 'a'; c <= 'z'; ++c) table[static_cast<std::size_t>(c)] = 'N';
  return table;
}
constexpr auto kMask = MaskTable();

void Run(const ParsedOptions& options) {
  formats::FastaReader fasta(options.value("i"));
  OutputFile output(options.value("o"));
  auto& out = output.writer();
  std::string masked;
  std::string_view line;
  // NextLine sets this per line; header lines are copied unchanged.
  bool header = false;
  std::uint64_t records = 0, maskedBases = 0;
  while (fasta.NextLine(line, header)) {
    if (header) {
      ++records;
      out.Write(line);
    } else {
      masked.resize(line.size());
      for (std::size_t i = 0; i < line.size(); ++i) {
        masked[i] = kMask[static_cast<unsigned char>(line[i])];
        // Counts only bytes the table changed: "acgTn" becomes "NNNTN" and adds 4, while
        // upper-case N stays and adds nothing.
        maskedBases += masked[i] != line[i];
      }
      out.Write(masked);
    }
    // The newline is written here for both kinds of line, so every line, the last included, ends
    // with one.
    out.Put('\n');
  }
  output.Commit();
  Say(std::to_string(records) + " sequences, " + std::to_string(maskedBases) + " bases masked");
}

}  // namespace

Tool FastaHardMaskTool() {
  return {"fa_hardmask", "soft-masked FASTA (a, c, g, t) -> hard-masked FASTA (N)",
          {{InputOption("FASTA file (plain or gzip)"), OutputOption("FASTA file")}}, Run};
}

}  // namespace korvan::tools
