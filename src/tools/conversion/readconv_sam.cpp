// readconv_sam: SAM, BAM or CRAM alignments (read through htslib) as ALN
// reads: chr, 5' end, strand. Unmapped, secondary, supplementary and
// QC-failed records are skipped; the 5' end of a reverse read is its
// rightmost reference base (POS + the CIGAR's reference length - 1).

#include <htslib/hts.h>
#include <htslib/sam.h>

#include <algorithm>
#include <memory>

#include "conversion/conversion_tools.h"
#include "conversion/read_positions.h"
#include "formats/format_error.h"

namespace korvan::tools {

namespace {

constexpr std::uint16_t kSkippedFlags = BAM_FUNMAP | BAM_FSECONDARY | BAM_FSUPPLEMENTARY | BAM_FQCFAIL;

struct HtsFileCloser {
  void operator()(htsFile* file) const { hts_close(file); }
};
struct HeaderFree {
  void operator()(sam_hdr_t* header) const { sam_hdr_destroy(header); }
};
struct RecordFree {
  void operator()(bam1_t* record) const { bam_destroy1(record); }
};

void Run(const ParsedOptions& options) {
  const std::string& input = options.value("i");
  hts_set_log_level(HTS_LOG_ERROR);
  std::unique_ptr<htsFile, HtsFileCloser> file(hts_open(input.c_str(), "r"));
  if (!file) throw formats::FormatError(input, 0, "cannot open the file as SAM, BAM or CRAM");
  const bool text = hts_get_format(file.get())->format == sam;
  std::unique_ptr<sam_hdr_t, HeaderFree> header(sam_hdr_read(file.get()));
  if (!header) throw formats::FormatError(input, 0, "the header cannot be read: not a SAM, BAM or CRAM file");
  // For text SAM a record's line is the header's lines plus its number.
  std::uint64_t headerLines = 0;
  if (text) {
    const std::string_view headerText(sam_hdr_str(header.get()), sam_hdr_length(header.get()));
    headerLines = static_cast<std::uint64_t>(std::count(headerText.begin(), headerText.end(), '\n'));
  }

  AlnOutput output(options.value("o"), 0);
  std::unique_ptr<bam1_t, RecordFree> record(bam_init1());
  std::uint64_t number = 0;
  formats::AlnRow read;
  for (;;) {
    const int status = sam_read1(file.get(), header.get(), record.get());
    if (status == -1) break;
    ++number;
    if (status < -1) {
      if (text) throw formats::FormatError(input, headerLines + number, "not a SAM alignment line");
      throw formats::FormatError(input, 0, "alignment record " + std::to_string(number) + " cannot be read");
    }
    const bam1_core_t& core = record->core;
    if ((core.flag & kSkippedFlags) != 0 || core.tid < 0) {
      output.Skip();
      continue;
    }
    read.chr = sam_hdr_tid2name(header.get(), core.tid);
    read.strand = bam_is_rev(record.get()) ? '-' : '+';
    const hts_pos_t length = bam_cigar2rlen(static_cast<int>(core.n_cigar), bam_get_cigar(record.get()));
    read.pos = FivePrimeEnd(core.pos + 1, length, read.strand);
    output.Add(read);
  }
  output.Finish("unmapped, secondary, supplementary or QC-failed");
}

}  // namespace

Tool ReadsFromSamTool() {
  return {"readconv_sam", "SAM/BAM/CRAM alignments -> ALN reads (chr, 5' end, strand)",
          {{InputOption("SAM, BAM or CRAM file"), OutputOption("ALN file")}}, Run};
}

}  // namespace korvan::tools
