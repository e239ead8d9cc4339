// Fits per-position molecule counts y window by window along a gene.
#pragma once

#include <vector>

#include "model.hpp"
#include "optimise.hpp"
#include "weights.hpp"

namespace breakfit {

class breakListOptimiser : public COptimise, public weightFileUser {
public:
    static constexpr int kWindowStep = 100;
    static constexpr int kWindowLength = 130;

    breakListOptimiser() { lanes = true; }

    void readParameters(LineSource& lines) override;
    ObjectivePair objective() override;
    void objectiveLanes(const double* const* points, int count, ObjectivePair* out) override;

    // Prepares window [a0, a0+n) of work: observed counts, m and the start
    // parameters; the weighting threshold below 0 is taken as 0.
    void setUpWindow(Gene& work, int a0, int n, double threshold, double carry);
    // Fits the window and writes its y into work.
    void fitWindow(Gene& work, int a0, int n, double threshold, double carry);
    // The window's exact minimum instead of the simplex ("-exact").
    bool exact = false;
    long long exactWindows = 0;  // windows solved exactly, over the run
    int exactSteps = 0;          // steps of the last exact solve
    // All windows of a gene's first `fitted` positions, with the recurrence.
    void fitGene(Gene& work, int fitted, double threshold, Flow& flow);

    const ParameterList& parameters() const { return parameters_; }
    ParameterList& parameters() { return parameters_; }

private:
    void solveExactly();

    double carry_ = 0.0;
    ParameterList parameters_;
    std::vector<double> model_, observed_, weight_, predicted_;
    std::vector<double> laneParameters_;  // position-major, kLanes values per position
    std::vector<std::size_t> laneSlots_;   // each coordinate's first value in laneParameters_
};

}  // namespace breakfit
