// Exact minimum of a window's objective, the "-exact" alternative to the
// simplex.
//
// The objective is sum w_i (m_i u_i - o_i)^2 + 10 sum_{p_j < 0} p_j^2, where
// u_i = p_i + a_i are the molecules entering position i and a_{i+1} =
// (1 - m_i) u_i. The weights depend only on the observed counts, so with u
// at the optimised positions as the unknowns v_k (every other u follows from
// the one before it) the error sum is separable, v_k^2 terms only, and each
// parameter p_k = v_k - rho_k v_{k-1} - sigma_k couples neighbours alone:
// the Hessian is tridiagonal. The penalty makes the function convex and
// piecewise quadratic with a continuous gradient; its minimum is found by
// Newton steps on the current set of negative parameters (the active set),
// each followed by an exact line search along the piecewise quadratic, until
// no step lowers the value.
#pragma once

#include "optimise.hpp"

namespace breakfit {

struct WindowData {
    const double* m;         // break probability per position
    const double* observed;  // observed counts
    const double* weight;    // weight of each squared error
    double carry;            // molecules outstanding before the window
};

// Moves the optimised entries of parameters to the minimum; the others keep
// their values. Returns the number of steps taken.
int minimiseWindow(const WindowData& window, ParameterList& parameters);

}  // namespace breakfit
