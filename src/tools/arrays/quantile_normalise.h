#pragma once
// Quantile normalisation (Bolstad et al. 2003): every array gets the same
// distribution, the mean of the arrays' sorted values.

#include <vector>

namespace korvan::tools {

// Columns of equal length (one per array); throws std::invalid_argument
// otherwise. Every value becomes the mean, over columns, of the values of
// its rank. Values tied within a column share their average rank, and a
// rank halfway between two takes the mean of the two rank means. NaN stays
// NaN and is left out: a column with m values of n rows is read at the n
// rows' quantiles by linear interpolation, and its ranks map back the same
// way. These are the rules of Bioconductor's normalize.quantiles, whose
// numbers this reproduces.
void QuantileNormalise(std::vector<std::vector<double>>& columns);

}  // namespace korvan::tools
