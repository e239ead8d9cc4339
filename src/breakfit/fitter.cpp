#include "fitter.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "exact.hpp"
#include "simplex_steps.hpp"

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
// Lanes go four to a vector (one AVX2 register), the vectors of a call side
// by side as independent chains, which the processor overlaps.
using Quad = double __attribute__((vector_size(4 * sizeof(double))));
constexpr int kQuads = kLanes / 4;
static_assert(kLanes % 4 == 0);

// objective()'s operations, in its order, on every lane at once, so each
// lane's result is objective()'s to the bit (no fused multiply-adds on either
// side).
BREAKFIT_WIDE void evaluateLanes(const double* parameters, const double* model, const double* observed,
                                 const double* weight, std::size_t n, double carry, double* total, double* error)
{
    const Quad zero = {};
    Quad a[kQuads], penalty[kQuads], sum[kQuads];
    for (int q = 0; q < kQuads; ++q) {
        a[q] = zero + carry;
        penalty[q] = sum[q] = zero;
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (int q = 0; q < kQuads; ++q) {
            Quad p;
            std::memcpy(&p, parameters + i * kLanes + q * 4, sizeof p);
            const Quad predicted = model[i] * (p + a[q]);
            const Quad diff = predicted - observed[i];
            sum[q] += weight[i] * (diff * diff);
            // Adding +0 where objective() adds nothing changes nothing: the
            // penalty starts at +0 and only grows.
            penalty[q] += p < zero ? 10.0 * p * p : zero;
            a[q] = p + a[q] - predicted;
        }
    }
    for (int q = 0; q < kQuads; ++q) {
        const Quad all = penalty[q] + sum[q];
        std::memcpy(total + q * 4, &all, sizeof all);
        std::memcpy(error + q * 4, &sum[q], sizeof sum[q]);
    }
}

// Coordinate k of every lane's point into its slot of the position-major
// parameters.
BREAKFIT_WIDE void fillLanes(const double* const* lane, const std::size_t* slots, std::size_t count, double* parameters)
{
    for (std::size_t k = 0; k < count; ++k)
        for (int q = 0; q < kQuads; ++q) {
            const double* const* l = lane + q * 4;
            const Quad p = {l[0][k], l[1][k], l[2][k], l[3][k]};
            std::memcpy(parameters + slots[k] + q * 4, &p, sizeof p);
        }
}
}  // namespace

void breakListOptimiser::objectiveLanes(const double* const* points, int count, ObjectivePair* out)
{
    const std::size_t n = parameters_.size();
    const std::vector<Parameter*>& coordinates = this->coordinates();
    if (laneParameters_.size() != n * kLanes) {
        // Fixed parameters once per window; the fitted ones are set per call.
        laneParameters_.resize(n * kLanes);
        for (std::size_t i = 0; i < n; ++i)
            for (int j = 0; j < kLanes; ++j) laneParameters_[i * kLanes + j] = parameters_[i].value;
        laneSlots_.resize(coordinates.size());
        for (std::size_t k = 0; k < coordinates.size(); ++k)
            laneSlots_[k] = static_cast<std::size_t>(coordinates[k] - parameters_.data()) * kLanes;
    }
    // Unused lanes repeat the first point; their results are dropped.
    const double* lane[kLanes];
    for (int j = 0; j < kLanes; ++j) lane[j] = points[j < count ? j : 0];
    fillLanes(lane, laneSlots_.data(), laneSlots_.size(), laneParameters_.data());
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
