#pragma once
// The moving average of probe statistics along a chromosome, and its
// standardisation by the spread of the null part of its distribution.

#include <cstdint>
#include <vector>

namespace korvan::tools {

// For each probe of POSITIONS[FIRST, FIRST + COUNT), the mean of VALUES over
// the probes at most HALFPROBES away in the order that also lie at most
// HALFBP bases from it. Near a chromosome's end the window is cut there:
// the mean is over the probes that exist, not padded, so the first probe's
// window holds it and the HALFPROBES after it.
void MovingAverage(const std::vector<std::int32_t>& positions, const std::vector<double>& values, std::size_t first,
                   std::size_t count, int halfProbes, int halfBp, std::vector<double>& averages);

// The centre of the null part of the values, which the enriched tail does
// not drag: the median of the values within 1.5 spreads of the centre,
// repeated until it settles (starting from the median; the spread from
// the lower quartile). Steadier than a density's mode on a symmetric null.
double NullCentre(std::vector<double> values);

// The null's centre (NullCentre) and spread (root mean square distance below
// the mode: the side enrichment leaves alone).
struct NullShape {
  double mode = 0, spread = 1;
};
NullShape EstimateNull(const std::vector<double>& values);

}  // namespace korvan::tools
