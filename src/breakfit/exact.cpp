#include "exact.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace breakfit {

namespace {
constexpr double kPenalty = 10.0;  // as in the objective
constexpr int kMaxSteps = 200;      // a safeguard; a few steps are the rule

class Solver {
public:
    Solver(const WindowData& window, ParameterList& parameters) : w_(window), params_(parameters)
    {
        const int n = static_cast<int>(params_.size());
        chain_.assign(n, -1);
        g_.assign(n, 0.0);
        h_.assign(n, 0.0);
        // u_i = g_i v_k + h_i along the chain of unknown k (k = -1 before the
        // first: constants); a = ag v_k + ah is what reaches the next position.
        int k = -1;
        double ag = 0.0, ah = w_.carry;
        for (int i = 0; i < n; ++i) {
            if (params_[i].optimise) {
                ++k;
                rho_.push_back(ag);
                sigma_.push_back(ah);
                g_[i] = 1.0;
                h_[i] = 0.0;
            } else {
                g_[i] = ag;
                h_[i] = ah + params_[i].value;
            }
            chain_[i] = k;
            ag = (1.0 - w_.m[i]) * g_[i];
            ah = (1.0 - w_.m[i]) * h_[i];
        }
        const std::size_t unknowns = rho_.size();
        alpha_.assign(unknowns, 0.0);
        for (int i = 0; i < n; ++i) {
            if (chain_[i] < 0) continue;
            const double mg = w_.m[i] * g_[i];
            alpha_[static_cast<std::size_t>(chain_[i])] += w_.weight[i] * mg * mg;
        }
        for (auto* v : {&v_, &grad_, &p_, &d_, &delta_, &trial_, &trialP_, &trialGrad_, &pivot_, &lower_, &z_})
            v->assign(unknowns, 0.0);
        skip_.assign(unknowns, false);
        // The start: the molecules that the start parameters let enter.
        double a = w_.carry;
        for (int i = 0; i < n; ++i) {
            const double u = params_[i].value + a;
            if (params_[i].optimise) v_[static_cast<std::size_t>(chain_[i])] = u;
            a = u - w_.m[i] * u;
        }
    }

    int solve()
    {
        const std::size_t K = v_.size();
        if (K == 0) return 0;
        double value = evaluate(v_, p_, grad_);
        int steps = 0;
        bool settled = false;
        while (steps < kMaxSteps) {
            newtonDirection();
            const double t = lineSearch();
            if (!(t > 0.0)) break;
            for (std::size_t k = 0; k < K; ++k) trial_[k] = v_[k] + t * d_[k];
            const double next = evaluate(trial_, trialP_, trialGrad_);
            if (!(next < value)) break;
            // A full step that keeps the set of negative parameters lands on
            // the minimum of the quadratic that equals the objective there,
            // with zero gradient: the minimum. One more step polishes rounding.
            bool sameSet = std::abs(t - 1.0) <= 1e-9;
            for (std::size_t k = 0; k < K && sameSet; ++k) sameSet = (trialP_[k] < 0.0) == (p_[k] < 0.0);
            std::swap(v_, trial_);
            std::swap(p_, trialP_);
            std::swap(grad_, trialGrad_);
            value = next;
            ++steps;
            if (sameSet) {
                if (settled) break;
                settled = true;
            }
        }
        writeParameters();
        return steps;
    }

private:
    // Value, parameters and gradient at v; the errors come from the
    // residuals themselves, which keeps them accurate near the minimum.
    double evaluate(const std::vector<double>& v, std::vector<double>& p, std::vector<double>& grad) const
    {
        const std::size_t K = v.size();
        std::fill(grad.begin(), grad.end(), 0.0);
        double value = 0.0;
        for (std::size_t i = 0; i < chain_.size(); ++i) {
            const int k = chain_[i];
            const double u = k < 0 ? h_[i] : g_[i] * v[static_cast<std::size_t>(k)] + h_[i];
            const double r = w_.m[i] * u - w_.observed[i];
            value += w_.weight[i] * r * r;
            if (k >= 0) grad[static_cast<std::size_t>(k)] += 2.0 * w_.weight[i] * w_.m[i] * g_[i] * r;
        }
        for (std::size_t k = 0; k < K; ++k) {
            p[k] = v[k] - (k > 0 ? rho_[k] * v[k - 1] : 0.0) - sigma_[k];
            if (p[k] < 0.0) {
                value += kPenalty * p[k] * p[k];
                grad[k] += 2.0 * kPenalty * p[k];
                if (k > 0) grad[k - 1] -= 2.0 * kPenalty * p[k] * rho_[k];
            }
        }
        return value;
    }

    // d = -H^-1 grad with H the Hessian on the current negative set, by a
    // tridiagonal LDL^T. A pivot that vanishes marks an unknown the objective
    // does not depend on (every weight of its chain 0); it stays where it is.
    void newtonDirection()
    {
        const std::size_t K = v_.size();
        for (std::size_t k = 0; k < K; ++k) {
            const bool negative = p_[k] < 0.0;
            const bool nextNegative = k + 1 < K && p_[k + 1] < 0.0;
            const double diag = 2.0 * alpha_[k] + (negative ? 2.0 * kPenalty : 0.0) +
                                (nextNegative ? 2.0 * kPenalty * rho_[k + 1] * rho_[k + 1] : 0.0);
            const double off = k > 0 && negative ? -2.0 * kPenalty * rho_[k] : 0.0;
            lower_[k] = k > 0 && !skip_[k - 1] ? off / pivot_[k - 1] : 0.0;
            pivot_[k] = diag - lower_[k] * off;
            z_[k] = -grad_[k] - (k > 0 ? lower_[k] * z_[k - 1] : 0.0);
            skip_[k] = !(pivot_[k] > 1e-13 * diag);
            if (skip_[k]) {
                pivot_[k] = 1.0;
                z_[k] = 0.0;
            }
        }
        for (std::size_t k = K; k-- > 0;) {
            const double next = k + 1 < K && !skip_[k] ? lower_[k + 1] * d_[k + 1] : 0.0;
            d_[k] = skip_[k] ? 0.0 : z_[k] / pivot_[k] - next;
        }
    }

    // The step t >= 0 that minimises the objective along d: its derivative is
    // piecewise linear in t, changing slope where a parameter changes sign.
    double lineSearch()
    {
        const std::size_t K = v_.size();
        double slope0 = 0.0, curvature = 0.0;  // derivative = slope0 + curvature * t
        events_.clear();
        for (std::size_t k = 0; k < K; ++k) {
            slope0 += grad_[k] * d_[k];
            curvature += 2.0 * alpha_[k] * d_[k] * d_[k];
            // A parameter at 0 that falls is penalised from the first step on.
            delta_[k] = d_[k] - (k > 0 ? rho_[k] * d_[k - 1] : 0.0);
            const double p = p_[k], dp = delta_[k];
            if (p < 0.0 || (p == 0.0 && dp < 0.0)) curvature += 2.0 * kPenalty * dp * dp;
            if (dp != 0.0 && -p / dp > 0.0) events_.emplace_back(-p / dp, k);
        }
        std::sort(events_.begin(), events_.end());
        double from = 0.0;
        for (const auto& [at, k] : events_) {
            if (slope0 + curvature * from >= 0.0) return from;
            if (curvature > 0.0 && -slope0 / curvature <= at) return std::max(from, -slope0 / curvature);
            // Parameter k changes sign here: it leaves the penalised set when
            // rising, joins it when falling.
            const double p = p_[k], dp = delta_[k];
            const double sign = dp > 0.0 ? -1.0 : 1.0;
            slope0 += sign * 2.0 * kPenalty * p * dp;
            curvature += sign * 2.0 * kPenalty * dp * dp;
            from = at;
        }
        if (slope0 + curvature * from >= 0.0) return from;
        return curvature > 0.0 ? -slope0 / curvature : 0.0;
    }

    void writeParameters()
    {
        // The same recurrence as the objective, so each parameter is what
        // lets its unknown number of molecules enter.
        double a = w_.carry;
        for (std::size_t i = 0; i < chain_.size(); ++i) {
            Parameter& p = params_[i];
            if (p.optimise) p.value = v_[static_cast<std::size_t>(chain_[i])] - a;
            a = p.value + a - w_.m[i] * (p.value + a);
        }
    }

    const WindowData& w_;
    ParameterList& params_;
    std::vector<int> chain_;               // per position: its unknown, -1 before the first
    std::vector<double> g_, h_;            // per position: u = g v + h
    std::vector<double> alpha_, rho_, sigma_;  // per unknown
    std::vector<double> v_, grad_, p_, d_, delta_, trial_, trialP_, trialGrad_, pivot_, lower_, z_;
    std::vector<bool> skip_;
    std::vector<std::pair<double, std::size_t>> events_;
};
}  // namespace

int minimiseWindow(const WindowData& window, ParameterList& parameters)
{
    return Solver(window, parameters).solve();
}

}  // namespace breakfit
