#pragma once
// What a peak detection writes: the peaks as a COD table sorted by
// significance with ids peak1, peak2, ..., and window signals as BAR files
// written a chromosome at a time.

#include <cstdint>
#include <string>
#include <vector>

#include "output_file.h"
#include "peaks/peak_regions.h"

namespace korvan::tools {

// FOLDER/TITLE + SUFFIX, whether or not FOLDER ends with '/'.
std::string PeakOutputPath(const std::string& folder, const std::string& title, const std::string& suffix);

// A BAR of one value per window, at the window's middle.
class SignalFile {
 public:
  SignalFile(const std::string& path, std::size_t chromosomes);
  // Every chromosome the header announced must be added, in order.
  void Add(const formats::BarSequence& like, std::vector<std::int32_t> positions, std::vector<float> values);
  OutputFile& output() { return output_; }

 private:
  OutputFile output_;
};

// Two samples: most significant first (score, then reads); one sample: the
// busiest summit window first, then the most reads. Ties in place order.
void SortPeaks(std::vector<Peak>& peaks, bool twoSamples);

// "#id chr start end strand reads summit forward reverse summit_reads"
// and for two samples "control_reads fold_enrichment p_value fdr" too.
void WritePeakTable(formats::FileWriter& out, const std::vector<Peak>& peaks,
                    const std::vector<std::string>& chromosomes, bool twoSamples);

// 10^-SCORE as "m.mme-XX", which stays readable far below the smallest double.
std::string PValueText(double score);

}  // namespace korvan::tools
