#include "fitter.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "exact.hpp"

namespace breakfit {

void breakListOptimiser::readParameters(LineSource& lines)
{
    std::string_view line;
    while (lines.next(line)) {
        if (startsWith(line, "[")) { lines.pushBack(); return; }
        // "carry over," is recognised for older files; the run does not use it.
    }
}

void breakListOptimiser::setUpWindow(Gene& work, int a0, int n, double threshold, double carry)
{
    threshold = std::max(threshold, 0.0);  // keeps d + T above 0 in the weighting
    carry_ = carry;
    parameters_.assign(n, Parameter{});
    laneParameters_.clear();
    model_.resize(n);
    observed_.resize(n);
    weight_.resize(n);
    predicted_.resize(n);
    const auto& counts = work.forwardCounts;
    double b = carry;
    for (int j = 0; j < n; ++j) {
        const double o = counts[a0 + j];
        const double m = work.model[0][a0 + j];
        observed_[j] = o;
        model_[j] = m;
        // Counts far above the threshold weigh less, so a few huge peaks do
        // not swamp the fit.
        weight_[j] = threshold < o ? (threshold / (o + threshold)) * (threshold / (o + threshold)) : 1.0;
        // Lone single breaks are noise unless a real peak follows.
        const bool lone = o <= 1 && (j == n - 1 || counts[a0 + j + 1] <= 4);
        Parameter& p = parameters_[j];
        if (o <= 0 || m == 0 || lone) p = {0.0, false};
        else p = {o / m - b, true};
        p.value = std::max(p.value, 0.0);
        b = b + p.value - o;
    }
}

void breakListOptimiser::fitWindow(Gene& work, int a0, int n, double threshold, double carry)
{
    setUpWindow(work, a0, n, threshold, carry);
    if (exact) {
        solveExactly();
    } else {
        drive({&parameters_});
        optimise();
    }
    for (int j = 0; j < n; ++j) work.fit[a0 + j].y = toFloat(std::max(parameters_[j].value, 0.0));
}

void breakListOptimiser::solveExactly()
{
    exactSteps = minimiseWindow({model_.data(), observed_.data(), weight_.data(), carry_}, parameters_);
    ++exactWindows;
    const ObjectivePair pair = objective();
    int unknowns = 0;
    for (const Parameter& p : parameters_) unknowns += p.optimise ? 1 : 0;
    std::printf("Exact solver: %d parameters, %d steps, %f (error sum %f)\n", unknowns, exactSteps, pair.total,
                pair.error);
    // In place of the simplex's averaging and re-orthogonalising lines, the
    // progress file gets one line per window: steps, value, error sum.
    appendProgressLine(exactSteps, pair.total, pair.error, "Exact solver");
}

ObjectivePair breakListOptimiser::objective()
{
    double a = carry_, penalty = 0.0, sum = 0.0;
    const std::size_t n = parameters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double p = parameters_[i].value;
        const double predicted = model_[i] * (p + a);
        const double diff = predicted - observed_[i];
        sum += weight_[i] * (diff * diff);
        if (p < 0) penalty += 10.0 * p * p;
        a = p + a - predicted;
        predicted_[i] = predicted;
    }
    return {penalty + sum, sum};
}

namespace {
constexpr int kLanes = COptimise::kLanes;
using Lanes = double __attribute__((vector_size(kLanes * sizeof(double))));

// objective()'s operations, in its order, on every lane at once, so each
// lane's result is objective()'s to the bit (no fused multiply-adds on either
// side). A processor with wide vectors runs the lanes in one instruction.
__attribute__((target_clones("avx2", "default"))) void evaluateLanes(const double* parameters, const double* model,
                                                                     const double* observed, const double* weight,
                                                                     std::size_t n, double carry, double* total,
                                                                     double* error)
{
    Lanes a = Lanes{} + carry, penalty = {}, sum = {};
    const Lanes zero = {};
    for (std::size_t i = 0; i < n; ++i) {
        Lanes p;
        std::memcpy(&p, parameters + i * kLanes, sizeof p);
        const Lanes predicted = model[i] * (p + a);
        const Lanes diff = predicted - observed[i];
        sum += weight[i] * (diff * diff);
        // Adding +0 where objective() adds nothing changes nothing: the
        // penalty starts at +0 and only grows.
        penalty += p < zero ? 10.0 * p * p : zero;
        a = p + a - predicted;
    }
    const Lanes all = penalty + sum;
    std::memcpy(total, &all, sizeof all);
    std::memcpy(error, &sum, sizeof sum);
}
}  // namespace

void breakListOptimiser::objectiveLanes(const double* const* points, int count, ObjectivePair* out)
{
    const std::size_t n = parameters_.size();
    if (laneParameters_.size() != n * kLanes) {
        // Fixed parameters once per window; the fitted ones are set per call.
        laneParameters_.resize(n * kLanes);
        for (std::size_t i = 0; i < n; ++i)
            for (int j = 0; j < kLanes; ++j) laneParameters_[i * kLanes + j] = parameters_[i].value;
    }
    const std::vector<Parameter*>& coordinates = this->coordinates();
    for (std::size_t k = 0; k < coordinates.size(); ++k) {
        double* slot = laneParameters_.data() + (coordinates[k] - parameters_.data()) * kLanes;
        // Unused lanes repeat the first point; their results are dropped.
        for (int j = 0; j < kLanes; ++j) slot[j] = points[j < count ? j : 0][k];
    }
    double total[kLanes], error[kLanes];
    evaluateLanes(laneParameters_.data(), model_.data(), observed_.data(), weight_.data(), n, carry_, total, error);
    for (int j = 0; j < count; ++j) out[j] = {total[j], error[j]};
}

void breakListOptimiser::fitGene(Gene& work, int fitted, double threshold, Flow& flow)
{
    for (int k0 = 0; k0 < fitted; k0 += kWindowStep) {
        std::printf("*********************************\nOptimising %s starting from %d\n\n", work.name.c_str(), k0);
        const int n = std::min(fitted - k0, kWindowLength);
        // The carry is what the previous windows left outstanding here.
        const double carry = k0 == 0 ? 0.0 : flow.X[k0];
        fitWindow(work, k0, n, threshold, carry);
        runRecurrence(work, flow, k0 + n);
    }
}

}  // namespace breakfit
