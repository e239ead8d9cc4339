#pragma once
// The four base weights (A, C, G, T) at the start of a matrix line, read as
// "%f %f %f %f" reads them but independent of the locale.

#include <array>
#include <optional>
#include <string_view>

namespace korvan {

struct BaseWeights {
  std::array<float, 4> weight;  // A, C, G, T
  float sum;                    // added in this order, in single precision
};

// Nothing when the line does not begin with four numbers, or when their sum
// is 0 or not finite: such a position has no frequencies to speak of.
std::optional<BaseWeights> ReadBaseWeights(std::string_view line);

}  // namespace korvan
