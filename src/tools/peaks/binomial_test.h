#pragma once
// The conditional binomial test of a window seen in two samples: given n
// reads in the window, the sample's share x ~ Bin(n, p0) under the null.
// Tails come from the regularised incomplete beta function, so x and n may
// be fractional (scaled counts), and are kept as -log10 of the probability,
// which stays finite far below the smallest double.

namespace korvan::tools {

// -log10 P(X >= x) for X ~ Bin(n, p); 0 when x <= 0, infinity when x > n.
double UpperTailScore(double x, double n, double p);
// -log10 P(X <= x); 0 when x >= n.
double LowerTailScore(double x, double n, double p);
// -log10 of the two-sided p-value, twice the smaller tail (at most 1).
double TwoSidedScore(double x, double n, double p);

// ln I_z(a, b), the regularised incomplete beta function, for a, b > 0.
double LogIncompleteBeta(double a, double b, double z);

}  // namespace korvan::tools
