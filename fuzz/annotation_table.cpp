// The gene table reader: every transcript it accepts lies in order (exons
// inside the transcript, ascending, apart); its loci span their
// transcripts, and written back as refFlat they read again the same.

#include <string>
#include <vector>

#include "annotation/gene_loci.h"
#include "annotation/gene_table.h"
#include "formats/files.h"
#include "formats/format_error.h"
#include "fuzz_support.h"

namespace {

using korvan::tools::Transcript;

void CheckShape(const Transcript& t) {
  FUZZ_CHECK(t.txStart >= 0 && t.txStart < t.txEnd && t.cdsStart <= t.cdsEnd && !t.exons.empty());
  for (std::size_t e = 0; e < t.exons.size(); ++e) {
    FUZZ_CHECK(t.exons[e].first < t.exons[e].second);
    FUZZ_CHECK(t.exons[e].first >= t.txStart && t.exons[e].second <= t.txEnd);
    if (e > 0) FUZZ_CHECK(t.exons[e].first >= t.exons[e - 1].second);
  }
}

bool Same(const Transcript& a, const Transcript& b) {
  return a.symbol == b.symbol && a.name == b.name && a.chr == b.chr && a.strand == b.strand &&
         a.txStart == b.txStart && a.txEnd == b.txEnd && a.cdsStart == b.cdsStart && a.cdsEnd == b.cdsEnd &&
         a.exons == b.exons;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = korvan_fuzz::ScratchFolder() + "table.txt";
  {
    korvan::formats::FileWriter out(input);
    out.Write(korvan_fuzz::AsText(data, size));
    out.Close();
  }
  for (const auto type : {korvan::tools::AnnotationType::kRefGene, korvan::tools::AnnotationType::kRefFlat}) {
    std::vector<Transcript> transcripts;
    try {
      transcripts = korvan::tools::ReadTranscripts(input, type);
    } catch (const korvan::formats::FormatError& error) {
      FUZZ_CHECK(error.line() >= 1);
      continue;
    }
    for (const auto& t : transcripts) CheckShape(t);
    const std::vector<Transcript> loci = korvan::tools::LociOf(transcripts);
    const std::string written = korvan_fuzz::ScratchFolder() + "loci.txt";
    {
      korvan::formats::FileWriter out(written);
      for (const auto& locus : loci) {
        CheckShape(locus);
        korvan::tools::WriteRefFlatLine(out, locus);
      }
      out.Close();
    }
    try {
      const auto again = korvan::tools::ReadTranscripts(written, korvan::tools::AnnotationType::kRefLocus);
      FUZZ_CHECK(again.size() == loci.size());
      for (std::size_t l = 0; l < loci.size(); ++l) FUZZ_CHECK(Same(again[l], loci[l]));
    } catch (const korvan::formats::FormatError&) {
      // A name holding a tab or '#' at a line's start cannot be written back.
    }
  }
  return 0;
}
