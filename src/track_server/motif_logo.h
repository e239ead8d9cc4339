#pragma once
// Motif matrices (one line per position, the weights of A, C, G and T, as
// counts or frequencies) and their sequence logos.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace track_server {

using BaseWeights = std::array<double, 4>;  // A, C, G, T

struct MotifMatrix {
  std::vector<BaseWeights> rows;
};

struct MatrixRead {
  std::optional<MotifMatrix> matrix;
  std::string error;  // the line and what is wrong with it
};

// Blank lines and lines beginning with "#" or ">" are passed over; every
// other line needs at least four numbers (more are ignored), none negative,
// not all zero.
MatrixRead parse_matrix(std::string_view text);

// The matrix of the other strand: positions reversed, A with T and C with G.
MotifMatrix reverse_complement(const MotifMatrix& m);

// The height of each letter in bits: its frequency times the position's
// information content, 2 + sum of f log2 f. No pseudo-count is added, so
// the logo shows the matrix as it is.
std::vector<BaseWeights> letter_heights(const MotifMatrix& m);

// The logo as SVG: per position the letters stacked, the tallest on top.
std::string render_logo_svg(std::string_view caption, const MotifMatrix& m);

}  // namespace track_server
