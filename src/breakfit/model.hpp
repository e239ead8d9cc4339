// Per-gene model: working records, sequence scores, molecule counts and the
// flow recurrence that turns them into predicted breaks.
#pragma once

#include <vector>

#include "genes.hpp"
#include "weights.hpp"

namespace breakfit {

// Predicted breaks W and outstanding molecules X, L entries each.
struct Flow {
    std::vector<double> W, X;
    void reset(int length) { W.assign(length, 0.0); X.assign(length, 0.0); }
};

// The opposite strand analysed as a forward one: reverse complement, reverse
// counts reversed into the forward slot.
Gene reverseWorkingCopy(const Gene& gene);
char complementBase(char base);

// Number of positions that can be fitted: L minus the window width.
int fittedLength(const Gene& work, const WeightModel& model);

// Fills the three model values and resets the fit values of every position.
// m is the calibrated score of blocks 0 and 1 at scored positions.
void computeModel(Gene& work, const WeightModel& model, double scoreFloor);
void applyScalar(Gene& work, float scalar);

// Reverses model, fit and count arrays in place (reversed-model test).
void reversePositionArrays(Gene& work);
// Maps W and X of a reversed analysis back onto gene positions.
void mapFlowBack(Flow& flow);

// Uniform mode: the breaks of the first V positions spread evenly.
void spreadUniform(Gene& work, int fitted);
// W and X for positions 0 .. upTo-1.
void runRecurrence(const Gene& work, Flow& flow, int upTo);
// m := y for the fitted positions, so a later pass sees the fit.
void keepFit(Gene& work, int fitted);
double sumOfY(const Gene& work);

}  // namespace breakfit
