#include "optimise.hpp"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>

#include "simplex_steps.hpp"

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

namespace {
// Highest of values[begin..end) and `floor`, NaN skipped; four independent
// running maxima, as a maximum does not depend on the order it is taken in.
double highest(const double* values, int begin, int end, double floor)
{
    double m[4] = {floor, floor, floor, floor};
    int k = begin;
    for (; k + 4 <= end; k += 4)
        for (int j = 0; j < 4; ++j) m[j] = values[k + j] > m[j] ? values[k + j] : m[j];
    for (; k < end; ++k) m[0] = values[k] > m[0] ? values[k] : m[0];
    for (int j = 1; j < 4; ++j) m[0] = m[j] > m[0] ? m[j] : m[0];
    return m[0];
}
}  // namespace

// The same as one scan keeping the two highest values, without its chain of
// dependent comparisons: the maximum, its first index, then the maximum of
// the rest.
int findWorst(const double* values, int n, double& worstValue, double& secondValue)
{
    if (n < 16) {
        // Too short for the passes below to pay.
        int worst = 0;
        worstValue = secondValue = 0.0;
        for (int k = 0; k <= n; ++k) {
            if (values[k] > worstValue) {
                secondValue = worstValue;
                worstValue = values[k];
                worst = k;
            } else if (values[k] > secondValue) {
                secondValue = values[k];
            }
        }
        return worst;
    }
    worstValue = highest(values, 0, n + 1, 0.0);
    int worst = 0;
    if (worstValue > 0.0)
        while (values[worst] != worstValue) ++worst;
    secondValue = highest(values, worst + 1, n + 1, highest(values, 0, worst, 0.0));
    return worst;
}

void COptimise::objectiveLanes(const double* const* points, int count, ObjectivePair* out)
{
    for (int j = 0; j < count; ++j) {
        writeCoordinates(points[j]);
        out[j] = objective();
    }
}

void COptimise::writeCoordinates(const double* x)
{
    for (int i = 0; i < n_; ++i) coordinates_[i]->value = x[i];
}

bool COptimise::evaluate(const double* x, double& value)
{
    if (pendingLane_ >= 0) {
        lastPair_ = lanePairs_[pendingLane_];
        pendingLane_ = -1;
    } else {
        writeCoordinates(x);
        lastPair_ = objective();
    }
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
    ranking_.clear();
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
    moveVertex(sum_.data(), vertex(index), x, n_);
    values_[index] = value;
    ranking_.replaced(index, value);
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

// Fills the lanes: lane 0 is this iteration's reflection, lane j the
// reflection of the iteration after lane j-1's point replaced its worst
// vertex. Which vertex that iteration replaces is a guess: if the accepted
// value falls below the next highest (what most accepted reflections do), it
// is the next in rank; if it ties with the highest, as on a flat stretch
// where one vertex flips back and forth at the same value, it is the same
// vertex again. The last accepted reflection shows which of the two is
// happening. A wrong guess only costs the lanes after it: the real iteration
// checks the worst it finds. The vertex sum follows with the same operations replace()
// uses; the chain stops where replace() would rebuild the sum. Every lane's
// objective is then computed at once.
void COptimise::speculate(int worst)
{
    const std::size_t n = static_cast<std::size_t>(n_);
    reflectThrough(sum_.data(), vertex(worst), n_, laneCentroids_.data(), lanePoints_.data());
    laneWorst_[0] = worst;
    // The worst is the ranking's first entry, unless no value is positive.
    const int known = ranking_.size() > 0 && ranking_.index(0) == worst ? ranking_.size() - 1 : 0;
    int count = 1;
    if (replacements_ + 1 <= n_) std::copy(sum_.begin(), sum_.end(), specSum_.begin());
    // The vertex at index k once lanes 0..done-1 have replaced theirs.
    auto vertexAfter = [&](int k, int done) -> const double* {
        for (int j = done - 1; j >= 0; --j)
            if (laneWorst_[j] == k) return lanePoints_.data() + j * n;
        return vertex(k);
    };
    for (; count < kLanes && (repeating_ || count <= known) && replacements_ + count <= n_; ++count) {
        const int previous = laneWorst_[count - 1];
        moveSum(specSum_.data(), lanePoints_.data() + (count - 1) * n, vertexAfter(previous, count - 1), n_);
        laneWorst_[count] = repeating_ ? previous : ranking_.index(count);
        reflectThrough(specSum_.data(), vertexAfter(laneWorst_[count], count), n_, laneCentroids_.data() + count * n,
                       lanePoints_.data() + count * n);
    }
    const double* points[kLanes];
    for (int j = 0; j < count; ++j) points[j] = lanePoints_.data() + j * n;
    objectiveLanes(points, count, lanePairs_);
    laneCount_ = count;
    laneNext_ = 0;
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
        ranking_.clear();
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
    for (auto* v : {&sum_, &centroid_, &reflected_, &expanded_, &trial_, &best_, &specSum_}) v->resize(n);
    lanePoints_.resize(kLanes * n);
    laneCentroids_.resize(kLanes * n);
    laneCount_ = laneNext_ = 0;
    pendingLane_ = -1;
    chainIntact_ = repeating_ = false;
    lastWorst_ = -1;
    // A small simplex rebuilds its vertex sum every few replacements, which
    // cuts the chains short: the lanes then cost more than they save.
    const bool useLanes = lanes && n_ >= kLaneMinimum;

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
        double worstValue, secondValue;
        int worst;
        if (!useLanes) {
            worst = findWorst(values_.data(), n_, worstValue, secondValue);
        } else if (!ranking_.worst(worst, worstValue, secondValue)) {
            ranking_.scan(values_.data(), n_);
            ranking_.worst(worst, worstValue, secondValue);
        }
#ifndef NDEBUG
        if (useLanes) {
            // Test builds check the ranking against the scan it stands in for.
            double scannedWorst, scannedSecond;
            assert(findWorst(values_.data(), n_, scannedWorst, scannedSecond) == worst);
            assert(std::memcmp(&scannedWorst, &worstValue, sizeof(double)) == 0);
            assert(std::memcmp(&scannedSecond, &secondValue, sizeof(double)) == 0);
        }
#endif
        if (chainIntact_) repeating_ = worst == lastWorst_;
        lastWorst_ = worst;
        if (evaluations_ >= kMaxEvaluations) stop = true;
        if (idleLimit > 0 && evaluations_ - lastStall_ >= idleLimit && !stop) {
            stop = true;
            ++idleStops;
        }
        if (bestValue_ < 0.0) break;

        const double* w = vertex(worst);
        const double* centroid = centroid_.data();
        const double* reflected = reflected_.data();
        if (useLanes) {
            // The next lane holds this iteration's reflection when every
            // earlier lane of the batch replaced its worst vertex and the
            // worst is the one that lane assumed: vertices and sum are then
            // what it assumed. Otherwise a new batch starts here.
            if (!(chainIntact_ && laneNext_ < laneCount_ && laneWorst_[laneNext_] == worst)) speculate(worst);
            centroid = laneCentroids_.data() + laneNext_ * n;
            reflected = lanePoints_.data() + laneNext_ * n;
#ifndef NDEBUG
            // Test builds check the reasoning above against the plain step.
            reflectThrough(sum_.data(), w, n_, expanded_.data(), trial_.data());
            assert(std::memcmp(trial_.data(), reflected, n * sizeof(double)) == 0);
#endif
            pendingLane_ = laneNext_++;
        } else {
            reflectThrough(sum_.data(), w, n_, centroid_.data(), reflected_.data());
        }
        chainIntact_ = false;
        double reflectedValue;
        if (evaluate(reflected, reflectedValue)) {
            progressTick();
            expandBeyond(reflected, centroid, n_, expanded_.data());
            double expandedValue;
            if (!evaluate(expanded_.data(), expandedValue)) {
                replace(worst, reflected, reflectedValue);
                chainIntact_ = true;
                continue;
            }
            progressTick();
            std::printf(".");
            crossover(centroid, expanded_.data(), trial_.data());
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
            replace(worst, reflected, reflectedValue);
            chainIntact_ = true;
            continue;
        }
        if (reflectedValue < worstValue) replace(worst, reflected, reflectedValue);
        contractTowards(centroid, w, n_, trial_.data());
        double contractedValue;
        evaluate(trial_.data(), contractedValue);
        if (contractedValue <= worstValue) replace(worst, trial_.data(), contractedValue);
        else if (stall()) stop = true;
    }
    writeCoordinates(best_.data());
    progressTick();
}

}  // namespace breakfit
