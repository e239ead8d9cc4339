/*
 * Builds the per-gene data the fit works on. computeModel scores each position against the weight
 * model into three arrays, with model[0] holding m. runRecurrence carries fitted counts y through
 * m into predicted breaks W and outstanding molecules X. reverseWorkingCopy turns the opposite
 * strand into a forward gene, and the reversal helpers flip arrays and flow so a reversed analysis
 * lines up with gene positions.
 */
#include "model.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace breakfit {

namespace {
std::vector<float> reversedCounts(const std::vector<float>& counts, std::size_t length)
{
    // Position i takes L - i; position L has no partner and stays 0.
    std::vector<float> out(length + 1, 0.0f);
    // With L = 5: out[0] = counts[5], out[1] = counts[4], up to out[4] = counts[1]; the guard
    // skips any partner past the end of counts.
    for (std::size_t i = 0; i < length && length - i < counts.size(); ++i) out[i] = counts[length - i];
    return out;
}

// Base code: 0..3 for A, C, G, T in either case, 4 for anything else.
constexpr std::array<unsigned char, 256> kBaseCode = [] {
    std::array<unsigned char, 256> code{};
    code.fill(4);
    code['A'] = code['a'] = 0;
    code['C'] = code['c'] = 1;
    code['G'] = code['g'] = 2;
    code['T'] = code['t'] = 3;
    return code;
}();
}  // namespace

// Either case gives an uppercase complement; only uppercase N stays N, and anything else,
// lowercase n included, becomes a space.
char complementBase(char base)
{
    switch (base) {
    case 'A': case 'a': return 'T';
    case 'T': case 't': return 'A';
    case 'C': case 'c': return 'G';
    case 'G': case 'g': return 'C';
    case 'N': return 'N';
    default: return ' ';
    }
}

Gene reverseWorkingCopy(const Gene& gene)
{
    Gene copy;
    copy.name = gene.name;
    copy.loaded = true;
    copy.sequence.resize(gene.sequence.size());
    std::transform(gene.sequence.rbegin(), gene.sequence.rend(), copy.sequence.begin(), complementBase);
    // The strands swap roles: the reverse counts, reversed, become the copy's forward counts, and
    // the totals swap too.
    copy.forwardCounts = reversedCounts(gene.reverseCounts, gene.sequence.size());
    copy.reverseCounts = reversedCounts(gene.forwardCounts, gene.sequence.size());
    copy.forwardTotal = gene.reverseTotal;
    copy.reverseTotal = gene.forwardTotal;
    return copy;
}

int fittedLength(const Gene& work, const WeightModel& model)
{
    return work.length() - model.width;
}

void computeModel(Gene& work, const WeightModel& model, double scoreFloor)
{
    const int length = work.length();
    for (auto& values : work.model) values.assign(length + 1, 0.0f);
    work.fit.assign(length + 1, FitValue{});
    work.model[0][0] = static_cast<float>(std::log(8.0) / std::log(2.0));

    // An unknown base adds the log-probability of equal frequencies.
    const double neutral = std::log(0.25);
    const double ln4 = std::log(4.0);
    const auto& seq = work.sequence;
    const bool singleBlock = model.blocks.size() == 1;
    // Scores positions 1 to L - width - 1 (1..89 for L = 100, width = 10); the other positions
    // keep their zeros.
    for (int p = 1; p + 1 < (length + 1) - model.width; ++p) {
        double s = 0.0;
        std::size_t v = 0;
        for (std::size_t b = 0; b < model.blocks.size(); ++b) {
            double best = -100.0;
            const auto& sets = model.blocks[b].sets;
            for (std::size_t w = 0; w < sets.size(); ++w) {
                const auto& rows = sets[w].rows;
                double total = 0.0;
                for (std::size_t k = 0; k < rows.size(); ++k) {
                    const unsigned code = kBaseCode[static_cast<unsigned char>(seq[p - 1 + k])];
                    total += code < 4 ? rows[k].logProb[code].value : neutral;
                }
                // Each row adds ln 4, so an unknown base, adding log 0.25, contributes a factor of
                // exactly 1: exp(ln 4 + ln 0.25) = 1. v walks the gains of every set of every
                // block in order.
                const double score = std::exp(static_cast<double>(rows.size()) * ln4 + total) * model.gains[v++];
                if (score > best) {
                    best = score;
                    if (b == 1) work.fit[p].bestSet1 = static_cast<int>(w);
                    if (b == 2) work.fit[p].bestSet2 = static_cast<int>(w);
                }
            }
            best = std::max(best, scoreFloor);
            if (b == 2) work.model[1][p] = toFloat(best);
            // s sums block bests: after block 1, or a lone block 0, it is calibrated and reset, so
            // with four blocks model[1] ends as min(best2 + best3, 1), replacing the block-2
            // value.
            s += best;
            // A one-block model is calibrated on its only block.
            if (b == 1 || singleBlock) {
                double t = model.global(2) * s * s + model.global(1) * s + model.global(0);
                if (!(t >= scoreFloor)) t = scoreFloor;  // NaN from inf*0 falls to the floor
                // With a floor of at most 1, t lies in [scoreFloor, 1].
                work.model[2][p] = toFloat(std::min(t, 1.0));
                work.model[0][p] = work.model[2][p];
                s = 0.0;
            }
            if (b == 3) work.model[1][p] = toFloat(std::min(s, 1.0));
        }
    }
}

void applyScalar(Gene& work, float scalar)
{
    for (float& m : work.model[0]) m = toFloat(static_cast<double>(m) * scalar);
}

void reversePositionArrays(Gene& work)
{
    // Only the first `common` entries flip, so the arrays stay aligned position by position even
    // when one of them is longer.
    const std::size_t common =
        std::min({work.model[0].size(), work.model[1].size(), work.model[2].size(), work.fit.size(),
                  work.forwardCounts.size()});
    for (auto& values : work.model) std::reverse(values.begin(), values.begin() + common);
    std::reverse(work.fit.begin(), work.fit.begin() + common);
    std::reverse(work.forwardCounts.begin(), work.forwardCounts.begin() + common);
    if (work.reverseCounts.size() >= common)
        std::reverse(work.reverseCounts.begin(), work.reverseCounts.begin() + common);
}

void mapFlowBack(Flow& flow)
{
    for (auto* values : {&flow.W, &flow.X}) {
        auto& v = *values;
        if (v.empty()) continue;
        // new[i] = old[L - i] for i >= 1: a reversal of positions 1 .. L-1.
        std::reverse(v.begin() + 1, v.end());
        v[0] = 0.0;
    }
}

void spreadUniform(Gene& work, int fitted)
{
    if (fitted <= 0) return;
    double sum = 0.0;
    for (int i = 0; i < fitted; ++i) sum += work.forwardCounts[i];
    // The sum over the first `fitted` counts is divided by L + 1: counts 2, 4, 6 with L = 11 give
    // 1 at each position.
    const float a = toFloat(sum / (work.length() + 1));
    for (int i = 0; i < fitted; ++i) work.fit[i].y = a;
}

void runRecurrence(const Gene& work, Flow& flow, int upTo)
{
    double outstanding = 0.0;
    // Starts from 0 on each call, recomputing from position 0 with the y fitted so far; flow needs
    // at least upTo entries. Example: y = 10 and m = 0.3 give W = 3 and X = 7, and that 7 joins
    // the next y.
    for (int i = 0; i < upTo; ++i) {
        const double entering = work.fit[i].y + outstanding;
        flow.W[i] = entering * work.model[0][i];
        flow.X[i] = entering - flow.W[i];
        outstanding = flow.X[i];
    }
}

void keepFit(Gene& work, int fitted)
{
    for (int k = 0; k < fitted; ++k) work.model[0][k] = work.fit[k].y;
}

double sumOfY(const Gene& work)
{
    double sum = 0.0;
    for (const FitValue& f : work.fit) sum += f.y;
    return sum;
}

}  // namespace breakfit
