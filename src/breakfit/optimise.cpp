#include "optimise.hpp"

#include <algorithm>
#include <cstdio>

namespace breakfit {

void COptimise::drive(std::vector<ParameterList*> lists)
{
    lists_ = std::move(lists);
    coordinates_.clear();
    for (ParameterList* list : lists_)
        for (Parameter& p : *list)
            if (p.optimise) coordinates_.push_back(&p);
    n_ = static_cast<int>(coordinates_.size());
}

void COptimise::progressTick()
{
    if (progressCounter % 1000 == 0)
        std::printf("\n%lld,%4.1f,%4.1f\n", evaluations_, lastPair_.total, bestValue_);
    ++progressCounter;
}

void COptimise::appendProgressLine(const char* text) const
{
    appendProgressLine(evaluations_, bestValue_, bestPair_.error, text);
}

void COptimise::appendProgressLine(long long counter, double best, double error, const char* text) const
{
    const std::string path = progressPrefix + "progress.csv";
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        std::printf("Failed to open %s\n", "progress.csv");
        return;
    }
    std::fprintf(f, "%lld,%f,%f,%s\n", counter, best, error, text);
    std::fclose(f);
}

void COptimise::writeCoordinates(const double* x)
{
    for (int i = 0; i < n_; ++i) coordinates_[i]->value = x[i];
}

bool COptimise::evaluate(const double* x, double& value)
{
    writeCoordinates(x);
    lastPair_ = objective();
    value = lastPair_.total;
    ++evaluations_;
    ++totalEvaluations;
    const bool improved = value < bestValue_;
    if (improved) {
        bestValue_ = value;
        bestPair_ = lastPair_;
        std::copy(x, x + n_, best_.begin());
    }
    if (++evaluations100_ > 100) {
        evaluations100_ = 0;
        writeCoordinates(best_.data());
        progressTick();
    }
    return improved;
}

void COptimise::buildSimplex(double step)
{
    const double* origin = vertex(0);
    for (int k = 1; k <= n_; ++k) {
        double* v = vertex(k);
        std::copy(origin, origin + n_, v);
        v[k - 1] += v[k - 1] > 1.0 ? -step : step;
    }
    for (int k = 0; k <= n_; ++k) {
        evaluate(vertex(k), values_[k]);
        progressTick();
    }
    recomputeSum();
}

void COptimise::recomputeSum()
{
    std::fill(sum_.begin(), sum_.end(), 0.0);
    for (int k = 0; k <= n_; ++k) {
        const double* v = vertex(k);
        for (int i = 0; i < n_; ++i) sum_[i] += v[i];
    }
    replacements_ = 0;
}

void COptimise::replace(int index, const double* x, double value)
{
    double* v = vertex(index);
    for (int i = 0; i < n_; ++i) {
        sum_[i] += x[i] - v[i];
        v[i] = x[i];
    }
    values_[index] = value;
    // The running sum drifts by rounding with every update; rebuilding it
    // every n+1 replacements bounds the drift at O(n) amortised cost.
    if (++replacements_ > n_) recomputeSum();
}

void COptimise::crossover(const double* g, const double* e, double* out)
{
    // Bits 0..16 of each draw pick e (set) or g; draws only have 15 bits, so
    // the last two of every 17 coordinates always come from g.
    int bits = 0;
    for (int i = 0; i < n_; ++i) {
        if (i % 17 == 0) bits = random.next();
        out[i] = (bits >> (i % 17)) & 1 ? e[i] : g[i];
    }
}

// Handles a failed contraction; true when the run should stop afterwards.
bool COptimise::stall()
{
    stallCount_ = stallReference_ / bestValue_ < 1.0001 ? stallCount_ + 1 : 0;
    std::printf("average count = %d\n", stallCount_);
    stallReference_ = bestValue_;
    bool stop = stallCount_ > 10;
    if (!(bestValue_ > 0.0)) return true;

    if (averagingNext) {
        std::printf("AVERAGING.......\n");
        appendProgressLine("Averaging");
        std::copy(best_.begin(), best_.end(), trial_.begin());  // shrink towards this point
        for (int j = 0; j <= n_; ++j) {
            double* v = vertex(j);
            for (int i = 0; i < n_; ++i) v[i] = 0.5 * trial_[i] + 0.5 * v[i];
            evaluate(v, values_[j]);
            if (values_[j] == bestValue_) progressTick();
        }
        recomputeSum();
        std::printf("finished AVERAGING\n");
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "Reorthogonalising -  delta = %f", 1.0);
        appendProgressLine(text);
        std::printf("%s\n", text);
        std::copy(best_.begin(), best_.end(), vertex(0));
        buildSimplex(1.0);
        std::printf("Finished reorthogonalising\n");
    }
    averagingNext = !averagingNext;
    lastStall_ = evaluations_;
    return stop;
}

void COptimise::optimise()
{
    if (n_ == 0) return;  // nothing to fit
    const std::size_t n = static_cast<std::size_t>(n_);
    // Sized once per window; the iterations themselves allocate nothing.
    vertices_.resize((n + 1) * n);
    values_.resize(n + 1);
    for (auto* v : {&sum_, &centroid_, &reflected_, &expanded_, &trial_, &best_}) v->resize(n);

    evaluations_ = -n_;
    evaluations100_ = 0;
    bestValue_ = 1e20;
    bestPair_ = lastPair_ = {};
    stallReference_ = 1000000.0;
    stallCount_ = 0;
    for (int i = 0; i < n_; ++i) best_[i] = vertex(0)[i] = coordinates_[i]->value;
    buildSimplex(1.0);
    lastStall_ = evaluations_;

    bool stop = false;
    while (!stop) {
        int worst = 0;
        double worstValue = 0.0, secondValue = 0.0;
        for (int k = 0; k <= n_; ++k) {
            const double v = values_[k];
            if (v > worstValue) {
                secondValue = worstValue;
                worstValue = v;
                worst = k;
            } else if (v > secondValue) {
                secondValue = v;
            }
        }
        if (evaluations_ >= kMaxEvaluations) stop = true;
        if (idleLimit > 0 && evaluations_ - lastStall_ >= idleLimit && !stop) {
            stop = true;
            ++idleStops;
        }
        if (bestValue_ < 0.0) break;

        const double* w = vertex(worst);
        for (int i = 0; i < n_; ++i) {
            centroid_[i] = (sum_[i] - w[i]) / n_;
            reflected_[i] = 2.0 * centroid_[i] - w[i];
        }
        double reflectedValue;
        if (evaluate(reflected_.data(), reflectedValue)) {
            progressTick();
            for (int i = 0; i < n_; ++i) expanded_[i] = 2.0 * reflected_[i] - centroid_[i];
            double expandedValue;
            if (!evaluate(expanded_.data(), expandedValue)) {
                replace(worst, reflected_.data(), reflectedValue);
                continue;
            }
            progressTick();
            std::printf(".");
            crossover(centroid_.data(), expanded_.data(), trial_.data());
            double crossValue;
            if (evaluate(trial_.data(), crossValue)) {
                progressTick();
                replace(worst, trial_.data(), crossValue);
            } else {
                replace(worst, expanded_.data(), expandedValue);
            }
            continue;
        }
        if (reflectedValue <= secondValue) {
            replace(worst, reflected_.data(), reflectedValue);
            continue;
        }
        if (reflectedValue < worstValue) replace(worst, reflected_.data(), reflectedValue);
        for (int i = 0; i < n_; ++i) trial_[i] = 0.5 * centroid_[i] + 0.5 * w[i];
        double contractedValue;
        evaluate(trial_.data(), contractedValue);
        if (contractedValue <= worstValue) replace(worst, trial_.data(), contractedValue);
        else if (stall()) stop = true;
    }
    writeCoordinates(best_.data());
    progressTick();
}

}  // namespace breakfit
