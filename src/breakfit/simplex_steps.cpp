/*
 * The simplex's per-coordinate vector steps, each a plain loop over n coordinates through
 * non-aliasing pointers. reflectThrough takes the vertex sum and the vertex w being replaced, so
 * the centroid of the others is (sum - w) / n. For example, n = 2 with a sum of 6 and w = 2 gives
 * a centroid of 2 and a reflection of 2. moveVertex keeps the running sum in step when a vertex is
 * overwritten here, and moveSum does the same when the vertex is overwritten elsewhere.
 */
#include "simplex_steps.hpp"

namespace breakfit {

BREAKFIT_WIDE void reflectThrough(const double* __restrict sum, const double* __restrict w, int n,
                                  double* __restrict centroid, double* __restrict reflected)
{
    for (int i = 0; i < n; ++i) {
        centroid[i] = (sum[i] - w[i]) / n;
        reflected[i] = 2.0 * centroid[i] - w[i];
    }
}

BREAKFIT_WIDE void expandBeyond(const double* __restrict reflected, const double* __restrict centroid, int n,
                                double* __restrict expanded)
{
    for (int i = 0; i < n; ++i) expanded[i] = 2.0 * reflected[i] - centroid[i];
}

BREAKFIT_WIDE void contractTowards(const double* __restrict centroid, const double* __restrict w, int n,
                                   double* __restrict contracted)
{
    for (int i = 0; i < n; ++i) contracted[i] = 0.5 * centroid[i] + 0.5 * w[i];
}

BREAKFIT_WIDE void moveVertex(double* __restrict sum, double* __restrict vertex, const double* __restrict x, int n)
{
    for (int i = 0; i < n; ++i) {
        sum[i] += x[i] - vertex[i];
        vertex[i] = x[i];
    }
}

BREAKFIT_WIDE void moveSum(double* __restrict sum, const double* __restrict x, const double* __restrict old, int n)
{
    for (int i = 0; i < n; ++i) sum[i] += x[i] - old[i];
}

}  // namespace breakfit
