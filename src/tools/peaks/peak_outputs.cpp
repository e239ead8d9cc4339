/*
 * Writes a peak detection's outputs. SignalFile puts one BAR header up front and then appends one
 * sequence per chromosome. SortPeaks orders the peaks before WritePeakTable numbers and prints
 * them, and in two-sample runs PValueText turns each -log10 score back into a p-value text.
 */
#include "peaks/peak_outputs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "formats/bar.h"
#include "formats/files.h"
#include "formats/sequence_folder.h"

namespace korvan::tools {

std::string PeakOutputPath(const std::string& folder, const std::string& title, const std::string& suffix) {
  return formats::InFolder(folder, title + suffix);
}

SignalFile::SignalFile(const std::string& path, std::size_t chromosomes) : output_(path) {
  // The header announces the chromosome count, so Add must then be called once per chromosome, in
  // order.
  formats::WriteBarHeader(output_.writer(), static_cast<std::int32_t>(chromosomes), {});
}

void SignalFile::Add(const formats::BarSequence& like, std::vector<std::int32_t> positions,
                     std::vector<float> values) {
  // Name, group and version come from LIKE; the fourth member is left empty.
  formats::BarSequence sequence{like.name, like.group, like.version, {}, std::move(positions), std::move(values)};
  formats::WriteBarSequence(output_.writer(), sequence);
}

void SortPeaks(std::vector<Peak>& peaks, bool twoSamples) {
  // Ties left after chromosome and start keep their input order because the sort is stable.
  std::stable_sort(peaks.begin(), peaks.end(), [twoSamples](const Peak& a, const Peak& b) {
    if (twoSamples && a.score != b.score) return a.score > b.score;
    if (!twoSamples && a.summitReads != b.summitReads) return a.summitReads > b.summitReads;
    if (a.reads() != b.reads()) return a.reads() > b.reads();
    if (a.chromosome != b.chromosome) return a.chromosome < b.chromosome;
    return a.start < b.start;
  });
}

std::string PValueText(double score) {
  // Non-finite scores print as "0".
  if (!std::isfinite(score)) return "0";
  const double exponent = std::floor(-score);
  // For a score of 3.5 the exponent is floor(-3.5) = -4 and the mantissa is 10^0.5 ≈ 3.162, which
  // prints as "3.16e-04".
  double mantissa = std::pow(10.0, -score - exponent);
  int power = static_cast<int>(exponent);
  // A mantissa of 9.997 becomes 0.9997, which prints as 1.00 with the power raised by one.
  if (mantissa >= 9.995) mantissa /= 10, ++power;  // what rounding to two decimals would make 10.00
  char text[48];
  std::snprintf(text, sizeof text, "%.2fe%s%02d", mantissa, power < 0 ? "-" : "+", std::abs(power));
  return text;
}

namespace {

// Read counts (whole unless the reads carried fractional counts) and ratios.
void WriteReal(formats::FileWriter& out, double value, const char* format = "%.10g") {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  out.Write(text);
}

}  // namespace

void WritePeakTable(formats::FileWriter& out, const std::vector<Peak>& peaks,
                    const std::vector<std::string>& chromosomes, bool twoSamples) {
  out.Write("#id\tchr\tstart\tend\tstrand\treads\tsummit\tforward\treverse\tsummit_reads");
  out.Write(twoSamples ? "\tcontrol_reads\tfold_enrichment\tp_value\tfdr\n" : "\n");
  std::size_t id = 0;
  for (const Peak& peak : peaks) {
    // Ids count from 1 in the sorted order, and the peak's chromosome index selects its name.
    out.Write("peak" + std::to_string(++id) + "\t" + chromosomes[peak.chromosome] + "\t");
    out.WriteInt(peak.start);
    out.Put('\t');
    out.WriteInt(peak.end);
    out.Write("\t.\t");
    WriteReal(out, peak.reads());
    out.Put('\t');
    out.WriteInt(peak.summit);
    for (const double value : {peak.forward, peak.reverse}) {
      out.Put('\t');
      WriteReal(out, value);
    }
    out.Put('\t');
    WriteReal(out, peak.summitReads);
    if (twoSamples) {
      out.Put('\t');
      WriteReal(out, peak.controlReads);
      out.Put('\t');
      WriteReal(out, peak.fold, "%.4g");
      out.Write("\t" + PValueText(peak.score) + "\t");
      WriteReal(out, peak.fdr, "%.4g");
    }
    out.Put('\n');
  }
}

}  // namespace korvan::tools
