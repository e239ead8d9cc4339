#pragma once
// One chromosome of a two-sample peak detection. Each window's sample
// reads x are tested against its control reads y: given n = x + y,
// x ~ Bin(n, p0). With -e the control is also counted in the window
// widened e times about its middle, and the busier of the two (by reads per
// base) is the background: the wide window steadies it, the window itself
// keeps a local bump of the control from being averaged away (the local
// lambda of Zhang et al. 2008). Against the wide window the null share is
// p0 / (p0 + (1 - p0) e), e the widening actually covered at a chromosome's
// end. Windows with fewer than -m reads in both samples
// together are not tested. The same test
// with the samples swapped (control against sample, 1 - p0) gives the
// peaks a control would show by chance, from which the peaks' FDR follows.

#include <cstdint>
#include <vector>

#include "peaks/peak_regions.h"
#include "reads/read_bar.h"
#include "peaks/window_grid.h"

namespace korvan::tools {

struct TwoSampleTest {
  double p0 = 0.5;
  double threshold = 0;     // the least score (-log10 p) a window is called at
  bool twoSided = false;    // also call windows the control holds more of
  double minReads = 0;      // -m
  std::int64_t widen = 1;   // -e
};

struct Background {
  double reads = 0;
  double span = 1;  // the bases counted over, in windows (or regions)
  double perWindow() const { return reads / span; }
};

// The tested sample's share of the reads under the null, its own share
// being P and the background counted over SPAN windows.
double NullShare(double p, double span);

// One chromosome's reads of both samples and its windows.
class ChromosomePair {
 public:
  ChromosomePair(StrandReads sample, StrandReads control, const WindowGrid& grid);

  const WindowGrid& grid() const { return grid_; }
  const StrandReads& sample() const { return sample_; }
  const StrandReads& control() const { return control_; }
  const StrandWindows& sampleWindows() const { return sampleWindows_; }
  const StrandWindows& controlWindows() const { return controlWindows_; }
  // The control's (or with SWAPPED the sample's) background of window k:
  // its reads and how many windows' worth of bases they were counted over.
  Background WindowBackground(std::int64_t k, std::int64_t widen, bool swapped) const;
  // The same for the bases START to END, in units of the region's length.
  Background RegionBackground(std::int64_t start, std::int64_t end, std::int64_t widen, bool swapped) const;

 private:
  WindowGrid grid_;
  StrandReads sample_, control_;
  StrandWindows sampleWindows_, controlWindows_;
  BinnedReads sampleForward_, sampleReverse_, controlForward_, controlReverse_;
};

// The windows called: with SWAPPED the control's against the sample.
// ENRICHED_IN_CONTROL takes, for the two-sided test, the windows whose
// sample holds less than p0 of the reads.
std::vector<CalledWindow> CallWindows(const ChromosomePair& pair, const TwoSampleTest& test, bool swapped,
                                      bool enrichedInControl);

// Fills a peak's control reads, fold enrichment and score from its reads
// in both samples (the peak's forward and reverse already counted).
void JudgePeak(Peak& peak, const ChromosomePair& pair, const TwoSampleTest& test, bool swapped);

// The window's fold enrichment, (x + 1)(1 - p0) / ((y + 1) p0).
double FoldEnrichment(double x, double y, double p0);

}  // namespace korvan::tools
