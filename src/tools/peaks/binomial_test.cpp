#include "peaks/binomial_test.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvan::tools {

namespace {

constexpr double kLn10 = 2.302585092994046;
constexpr double kTiny = 1e-300;
constexpr double kEpsilon = 1e-15;
constexpr int kMaxTerms = 10000;

// The continued fraction of I_z(a, b), evaluated by the modified Lentz
// method (Numerical Recipes, 2nd ed., 6.4).
double ContinuedFraction(double a, double b, double z) {
  const double qab = a + b, qap = a + 1.0, qam = a - 1.0;
  double c = 1.0;
  double d = 1.0 - qab * z / qap;
  if (std::fabs(d) < kTiny) d = kTiny;
  d = 1.0 / d;
  double h = d;
  for (int m = 1; m <= kMaxTerms; ++m) {
    const double m2 = 2.0 * m;
    double aa = m * (b - m) * z / ((qam + m2) * (a + m2));
    d = 1.0 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1.0 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1.0 / d;
    h *= d * c;
    aa = -(a + m) * (qab + m) * z / ((a + m2) * (qap + m2));
    d = 1.0 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1.0 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1.0 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1.0) < kEpsilon) break;
  }
  return h;
}

// ln of z^a (1-z)^b / (a B(a, b)) times the fraction: valid, and quick to
// converge, below z = (a + 1) / (a + b + 2).
double LogDirect(double a, double b, double z) {
  const double front = std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(z) + b * std::log1p(-z);
  return front - std::log(a) + std::log(ContinuedFraction(a, b, z));
}

double ToScore(double logProbability) { return std::max(0.0, -logProbability / kLn10); }

}  // namespace

double LogIncompleteBeta(double a, double b, double z) {
  if (z <= 0.0) return -std::numeric_limits<double>::infinity();
  if (z >= 1.0) return 0.0;
  if (z < (a + 1.0) / (a + b + 2.0)) return LogDirect(a, b, z);
  return std::log1p(-std::exp(LogDirect(b, a, 1.0 - z)));
}

double UpperTailScore(double x, double n, double p) {
  if (x <= 0.0) return 0.0;
  if (x > n) return std::numeric_limits<double>::infinity();
  // P(X >= x) = I_p(x, n - x + 1)
  return ToScore(LogIncompleteBeta(x, n - x + 1.0, p));
}

double LowerTailScore(double x, double n, double p) {
  if (x >= n) return 0.0;
  if (x < 0.0) return std::numeric_limits<double>::infinity();
  // P(X <= x) = I_(1-p)(n - x, x + 1)
  return ToScore(LogIncompleteBeta(n - x, x + 1.0, 1.0 - p));
}

double TwoSidedScore(double x, double n, double p) {
  const double smaller = std::max(UpperTailScore(x, n, p), LowerTailScore(x, n, p));
  return std::max(0.0, smaller - std::log10(2.0));
}

}  // namespace korvan::tools
