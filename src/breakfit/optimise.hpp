// Downhill simplex with crossover, averaging and re-orthogonalising.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "highest_values.hpp"

namespace breakfit {

// Fixed generator yielding 0..32767, never seeded, so every run and every
// platform draws the same sequence.
class Random15 {
public:
    int next()
    {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t state_ = 1;
};

struct Parameter {
    double value = 0.0;
    bool optimise = false;
};
using ParameterList = std::vector<Parameter>;

struct ObjectivePair {
    double total = 0.0;  // with penalties
    double error = 0.0;  // plain error sum
};

// The simplex's worst vertex: the first index of the highest of values[0..n]
// and that value; secondValue is the highest of the others. Both start at 0,
// so values at or below 0 (or NaN) never count and the index is then 0.
int findWorst(const double* values, int n, double& worstValue, double& secondValue);

class COptimise {
public:
    virtual ~COptimise() = default;
    virtual ObjectivePair objective() = 0;
    // The objective at `count` points (coordinates only) at once, each value
    // exactly what objective() gives there. This one evaluates them in turn;
    // a subclass runs them side by side, as independent chains. Used with
    // `lanes` only, so only for an objective that depends on the point alone.
    virtual void objectiveLanes(const double* const* points, int count, ObjectivePair* out);
    virtual void progressTick();

    // The parameter lists whose optimised entries form the coordinates.
    void drive(std::vector<ParameterList*> lists);
    // Runs the simplex from the current parameter values; leaves the best
    // point found in the parameters.
    void optimise();

    static constexpr long long kMaxEvaluations = 1000000;

    // Opt-in early stop ("-idle"): a window also ends after this many
    // evaluations without a stall; 0 keeps only the standard rules. On a
    // convex objective a simplex that does not stall is still crawling
    // downwards, so this gives worse fits for speed.
    long long idleLimit = 0;
    long long idleStops = 0;  // windows that ended by idleLimit, over the run

    // Reflections the next iterations will need if each reflection is
    // accepted are evaluated together, kLanes at a time. Only values the
    // one-at-a-time simplex asks for are used, so every result and count is
    // the same; off, one point is evaluated at a time ("-plain").
    static constexpr int kLanes = 4;
    static constexpr int kLaneMinimum = 32;  // fitted coordinates
    bool lanes = false;

    // Run-wide state: survives from window to window and gene to gene.
    long long progressCounter = 0;
    long long totalEvaluations = 0;  // over all windows, for throughput figures
    bool averagingNext = true;
    std::string progressPrefix;
    Random15 random;

    // Last run's figures, for callers and tests.
    long long evaluations() const { return evaluations_; }
    const ObjectivePair& bestPair() const { return bestPair_; }
    int dimension() const { return n_; }
    const std::vector<double>& vertices() const { return vertices_; }

protected:
    const std::vector<Parameter*>& coordinates() const { return coordinates_; }
    void appendProgressLine(const char* text) const;
    // "counter,best,error,text", appended to the progress file.
    void appendProgressLine(long long counter, double best, double error, const char* text) const;

private:
    double* vertex(int i) { return vertices_.data() + static_cast<std::size_t>(i) * n_; }
    void writeCoordinates(const double* x);
    bool evaluate(const double* x, double& value);
    void buildSimplex(double step);
    void recomputeSum();
    void replace(int index, const double* x, double value);
    bool stall();
    void speculate(int worst);
    void crossover(const double* g, const double* e, double* out);

    std::vector<ParameterList*> lists_;
    std::vector<Parameter*> coordinates_;
    int n_ = 0;
    std::vector<double> vertices_, values_, sum_;
    std::vector<double> centroid_, reflected_, expanded_, trial_, best_;
    long long evaluations_ = 0;
    int evaluations100_ = 0;
    double bestValue_ = 1e20;
    ObjectivePair bestPair_, lastPair_;
    double stallReference_ = 1000000.0;
    int stallCount_ = 0;
    long long lastStall_ = 0;  // main counter at the last stall (or the start)
    int replacements_ = 0;     // since the vertex sum was last recomputed

    // The batch of speculated reflections: lane j assumes the reflections of
    // lanes 0..j-1 each replaced their worst vertex, in turn.
    std::vector<double> lanePoints_, laneCentroids_, specSum_;
    int laneWorst_[kLanes] = {};
    ObjectivePair lanePairs_[kLanes];
    int laneCount_ = 0, laneNext_ = 0;
    HighestValues ranking_;  // kept with the lanes only
    int pendingLane_ = -1;     // the lane holding the point evaluate() gets next
    bool chainIntact_ = false; // the last iteration replaced its worst by its reflection
    bool repeating_ = false;   // the last accepted reflection left its vertex the worst
    int lastWorst_ = -1;
};

}  // namespace breakfit
