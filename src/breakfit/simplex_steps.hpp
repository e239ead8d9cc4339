// The simplex's coordinate-wise steps. Every coordinate is computed on its
// own, in the same operations, so the wide-vector builds picked at run time
// give the same numbers to the bit.
#pragma once

// Built for AVX2 as well as the baseline; the loader picks one per machine.
#define BREAKFIT_WIDE __attribute__((target_clones("avx2", "default")))

namespace breakfit {

// centroid = (sum - w) / n, reflected = 2·centroid - w.
void reflectThrough(const double* sum, const double* w, int n, double* centroid, double* reflected);
// expanded = 2·reflected - centroid.
void expandBeyond(const double* reflected, const double* centroid, int n, double* expanded);
// contracted = 0.5·centroid + 0.5·w.
void contractTowards(const double* centroid, const double* w, int n, double* contracted);
// sum += x - vertex, then vertex = x: the running vertex sum follows a replacement.
void moveVertex(double* sum, double* vertex, const double* x, int n);
// sum += x - old, vertex untouched.
void moveSum(double* sum, const double* x, const double* old, int n);

}  // namespace breakfit
