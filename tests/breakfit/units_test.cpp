// Unit tests for values that are hard to reach from outside the program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "fitter.hpp"
#include "highest_values.hpp"
#include "model.hpp"
#include "optimise.hpp"
#include "outputs.hpp"
#include "support.hpp"
#include "weights.hpp"

using namespace breakfit;

namespace {

Gene makeGene(const std::string& sequence, const std::vector<float>& counts, float m)
{
    Gene g;
    g.name = "T";
    g.sequence = sequence;
    g.loaded = true;
    g.forwardCounts = counts;
    g.forwardCounts.resize(sequence.size() + 1, 0.0f);
    g.reverseCounts.assign(sequence.size() + 1, 0.0f);
    for (auto& values : g.model) values.assign(sequence.size() + 1, m);
    g.fit.assign(sequence.size() + 1, FitValue{});
    return g;
}

// Sends the optimiser's progress chatter to /dev/null for one scope.
struct QuietStdout {
    QuietStdout()
    {
        std::fflush(stdout);
        saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }
    int saved;
};

// Records every point it is asked to evaluate.
class Recorder : public COptimise {
public:
    ObjectivePair objective() override
    {
        std::vector<double> point;
        for (const Parameter& p : params) point.push_back(p.value);
        points.push_back(point);
        ++calls;
        // Rising values make every contraction fail (a stall); once the
        // budget is spent the value drops below 0, which ends the run.
        if (calls > budget) return {-1.0, -1.0};
        return {1.0 + calls, 1.0 + calls};
    }
    void progressTick() override {}

    ParameterList params;
    std::vector<std::vector<double>> points;
    int calls = 0;
    int budget = 1000;
};

}  // namespace

TEST(BreakfitSimplex, StartMovesEachCoordinateByOneTowardsOne)
{
    Recorder r;
    r.params = {{3.5, true}, {7.0, false}, {0.4, true}, {1.0, true}};
    r.budget = 0;
    r.drive({&r.params});
    r.optimise();
    ASSERT_GE(r.points.size(), 4u);
    EXPECT_EQ(r.points[0], (std::vector<double>{3.5, 7.0, 0.4, 1.0}));
    EXPECT_EQ(r.points[1], (std::vector<double>{2.5, 7.0, 0.4, 1.0}));
    EXPECT_EQ(r.points[2], (std::vector<double>{3.5, 7.0, 1.4, 1.0}));
    EXPECT_EQ(r.points[3], (std::vector<double>{3.5, 7.0, 0.4, 2.0}));
    // Nothing improved on the start, so the start is what is left behind.
    EXPECT_EQ(r.params[0].value, 3.5);
    EXPECT_EQ(r.params[2].value, 0.4);
}

TEST(BreakfitSimplex, StallsAlternateAveragingAcrossWindows)
{
    bftest::TempDir dir;
    Recorder r;
    r.progressPrefix = dir.path() + "/";
    r.params = {{2.0, true}, {3.0, true}};
    r.drive({&r.params});
    QuietStdout quiet;
    // 3 start points, reflection, contraction (stall: averaging 3 points),
    // then the value falls below 0 and the window ends after one stall.
    for (int window = 0; window < 3; ++window) {
        r.calls = 0;
        r.budget = 8;
        r.optimise();
    }
    const auto progress = bftest::lines(dir.read("progress.csv"));
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_NE(progress[0].find(",Averaging"), std::string::npos);
    EXPECT_NE(progress[1].find(",Reorthogonalising -  delta = 1.000000"), std::string::npos);
    EXPECT_NE(progress[2].find(",Averaging"), std::string::npos);
    EXPECT_EQ(progress[0].substr(0, 2), "3,");  // the counter starts at -n: -2 + 5 evaluations
}

// Every call returns less than the one before, so every step improves and no
// contraction fails; a run of rising values from call spikeFrom on makes the
// simplex stall there.
class Falling : public COptimise {
public:
    ObjectivePair objective() override
    {
        ++calls;
        const bool spike = spikeFrom > 0 && calls >= spikeFrom && calls < spikeFrom + 20;
        const double value = spike ? 1e9 * static_cast<double>(calls - spikeFrom + 1) : 1e6 - 1e-3 * static_cast<double>(calls);
        return {value, value};
    }
    void progressTick() override {}

    ParameterList params = {{2.0, true}, {3.0, true}};
    long long calls = 0;
    long long spikeFrom = 0;
};

TEST(BreakfitSimplex, WindowWithoutStallsRunsToTheCapUnlessIdleIsGiven)
{
    struct Case {
        long long idleLimit;       // 0: the standard rules only
        long long spikeFrom;
        long long firstEnd, lastEnd;  // range of the main counter at the end
        long long idleStops;
    };
    const Case cases[] = {
        {0, 0, 1000000, 1000010, 0},            // never stalls: runs to the cap
        {100000, 0, 100000, 100010, 1},         // ends at the idle limit
        {100000, 50000, 150000, 150060, 1},     // a stall near 50,000 restarts it
        {2000000, 0, 1000000, 1000010, 0},      // the cap comes first
    };
    bftest::TempDir dir;
    QuietStdout quiet;
    for (const Case& c : cases) {
        Falling f;
        f.progressPrefix = dir.path() + "/";
        f.spikeFrom = c.spikeFrom;
        f.idleLimit = c.idleLimit;
        f.drive({&f.params});
        f.optimise();
        EXPECT_GE(f.evaluations(), c.firstEnd) << c.idleLimit << " " << c.spikeFrom;
        EXPECT_LE(f.evaluations(), c.lastEnd) << c.idleLimit << " " << c.spikeFrom;
        EXPECT_EQ(f.idleStops, c.idleStops) << c.idleLimit << " " << c.spikeFrom;
    }
}

TEST(BreakfitSimplex, WorstVertexIsTheFirstHighestAndSecondTheHighestOfTheRest)
{
    // The single scan that keeps the two highest values is the reference.
    const auto scan = [](const std::vector<double>& v, double& worstValue, double& secondValue) {
        int worst = 0;
        worstValue = secondValue = 0.0;
        for (std::size_t k = 0; k < v.size(); ++k) {
            if (v[k] > worstValue) {
                secondValue = worstValue;
                worstValue = v[k];
                worst = static_cast<int>(k);
            } else if (v[k] > secondValue) {
                secondValue = v[k];
            }
        }
        return worst;
    };
    const double nan = std::nan("");
    std::vector<std::vector<double>> cases = {
        {4.0},          {5, 3, 7, 3},   {7, 3, 7},       {3, 7, 5, 5},         {5, 5},
        {-1, -2, -3},   {0, 0, 0},      {-0.0, 1, -0.0}, {nan, 2, nan, 1},     {nan, nan},
        {2, nan, 9, 9, 1, 9},           {1e300, HUGE_VAL, 4},                  {-5, 0, 2},
        {1, 2, 3, 4, 5, 6, 7, 8, 9},    {9, 8, 7, 6, 5, 4, 3, 2, 1},           {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5},
    };
    // Longer lists of few distinct values, so ties fall in every position.
    Random15 random;
    for (int length = 1; length <= 40; ++length) {
        std::vector<double> v(length);
        for (double& x : v) x = random.next() % 5 - 1.0;
        cases.push_back(v);
    }
    for (const auto& v : cases) {
        double worstValue, secondValue, expectedWorst, expectedSecond;
        const int worst = findWorst(v.data(), static_cast<int>(v.size()) - 1, worstValue, secondValue);
        EXPECT_EQ(worst, scan(v, expectedWorst, expectedSecond)) << testing::PrintToString(v);
        EXPECT_EQ(std::memcmp(&worstValue, &expectedWorst, sizeof(double)), 0) << testing::PrintToString(v);
        EXPECT_EQ(std::memcmp(&secondValue, &expectedSecond, sizeof(double)), 0) << testing::PrintToString(v);
    }
}

TEST(BreakfitSimplex, RankingFollowsReplacementsAsAFreshScanWould)
{
    // Values drawn from few distinct ones (ties everywhere), with zeros,
    // negatives and NaN, which are never ranked; replacements at the worst
    // vertex as the simplex makes them, and anywhere else.
    const double nan = std::nan("");
    const double pool[] = {3.0, 1.0, 2.0, 0.0, -1.0, nan, 5.0, 2.0, 1e-300, HUGE_VAL, 4.0};
    Random15 random;
    auto draw = [&] { return pool[random.next() % std::size(pool)]; };
    for (const int n : {0, 1, 2, 7, 40, 130}) {
        std::vector<double> values(n + 1);
        for (double& v : values) v = draw();
        HighestValues ranking;
        ranking.scan(values.data(), n);
        for (int step = 0; step < 3000; ++step) {
            double worstValue, secondValue, expectedWorst, expectedSecond;
            int worst = -1;
            ASSERT_TRUE(ranking.worst(worst, worstValue, secondValue));
            const int expected = findWorst(values.data(), n, expectedWorst, expectedSecond);
            ASSERT_EQ(worst, expected) << n << " " << step;
            ASSERT_EQ(std::memcmp(&worstValue, &expectedWorst, sizeof(double)), 0) << n << " " << step;
            ASSERT_EQ(std::memcmp(&secondValue, &expectedSecond, sizeof(double)), 0) << n << " " << step;
            // Every rank: positive values only, higher first, first index
            // among equal values.
            std::vector<int> order;
            for (int k = 0; k <= n; ++k)
                if (values[k] > 0.0) order.push_back(k);
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return values[a] > values[b]; });
            ASSERT_EQ(ranking.size(), static_cast<int>(order.size())) << n << " " << step;
            for (int rank = 0; rank < ranking.size(); ++rank) ASSERT_EQ(ranking.index(rank), order[rank]) << n;
            const int at = random.next() % 3 == 0 ? random.next() % (n + 1) : expected;
            values[at] = draw();
            ranking.replaced(at, values[at]);
        }
        // A forgotten ranking answers nothing until it is scanned again.
        ranking.clear();
        int worst;
        double worstValue, secondValue;
        EXPECT_FALSE(ranking.worst(worst, worstValue, secondValue));
        ranking.replaced(0, 7.0);
        EXPECT_EQ(ranking.size(), 0);
    }
}

TEST(BreakfitSimplex, RandomSourceIsTheClassicFifteenBitGenerator)
{
    // Pinned, so that crossovers (and so every fitted result) never change
    // with a library or platform.
    Random15 r;
    const int first[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
    for (const int expected : first) EXPECT_EQ(r.next(), expected);
    for (int i = 0; i < 1000; ++i) {
        const int x = r.next();
        ASSERT_GE(x, 0);
        ASSERT_LE(x, 32767);
    }
}

TEST(BreakfitFit, WindowSetUpSkipsLoneBreaksAndStartsFromTheCounts)
{
    struct Case {
        std::vector<float> counts;
        float m;
        std::vector<bool> optimised;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, 0.5f, {false, false, false, false}},  // nothing observed
        {{1, 3, 0, 0}, 0.5f, {false, true, false, false}},    // a 1 before 3 is noise
        {{1, 5, 0, 0}, 0.5f, {true, true, false, false}},     // a 1 before 5 is not
        {{2, 2, 0, 1}, 0.5f, {true, true, false, false}},     // a 1 at the end is noise
        {{4, 4, 4, 4}, 0.0f, {false, false, false, false}},   // no model, nothing to fit
    };
    for (const Case& c : cases) {
        breakListOptimiser fit;
        Gene g = makeGene("ACGTACGT", c.counts, c.m);
        fit.setUpWindow(g, 0, 4, 100.0, 0.0);
        for (int j = 0; j < 4; ++j) EXPECT_EQ(fit.parameters()[j].optimise, c.optimised[j]) << j;
    }
    // Start values: o / m minus what the earlier positions still carry.
    breakListOptimiser fit;
    Gene g = makeGene("ACGTACGT", {10, 6, 0, 0}, 0.5f);
    fit.setUpWindow(g, 0, 4, 100.0, 2.0);
    EXPECT_DOUBLE_EQ(fit.parameters()[0].value, 10 / 0.5 - 2.0);             // 18, b becomes 10
    EXPECT_DOUBLE_EQ(fit.parameters()[1].value, 6 / 0.5 - 10.0);             // 2
}

TEST(BreakfitFit, ObjectiveWeighsHighCountsDownAndPenalisesNegatives)
{
    breakListOptimiser fit;
    Gene g = makeGene("ACGTACGT", {300, 50, 0, 0}, 0.5f);
    fit.setUpWindow(g, 0, 2, 100.0, 0.0);
    fit.parameters()[0].value = 400.0;  // predicts 200 of 300: diff -100
    fit.parameters()[1].value = -2.0;   // carry 200: predicts 99 of 50: diff 49
    const ObjectivePair pair = fit.objective();
    const double expectedError = (100.0 / 400.0) * (100.0 / 400.0) * 100.0 * 100.0 + 49.0 * 49.0;
    EXPECT_DOUBLE_EQ(pair.error, expectedError);
    EXPECT_DOUBLE_EQ(pair.total, expectedError + 10.0 * 4.0);

    // A negative threshold is taken as 0 (never a division by zero).
    Gene h = makeGene("ACGTACGT", {5, 0, 0, 0}, 0.5f);
    fit.setUpWindow(h, 0, 2, -5.0, 0.0);
    EXPECT_TRUE(std::isfinite(fit.objective().total));
}

TEST(BreakfitFit, LanesGiveTheObjectiveBitForBit)
{
    // Fixed and fitted parameters mixed, counts above and below the
    // threshold, a carry, and points with negative, zero, tiny and large values.
    breakListOptimiser fit;
    std::vector<float> counts;
    for (int i = 0; i < 40; ++i) counts.push_back(static_cast<float>((i * 37) % 23 == 0 ? 0 : (i * 53) % 400));
    Gene g = makeGene(std::string(48, 'A'), counts, 0.3f);
    for (int i = 0; i < 40; i += 7) g.model[0][i] = 0.0f;
    fit.setUpWindow(g, 0, 40, 100.0, 3.25);
    fit.drive({&fit.parameters()});
    const int n = fit.dimension();
    ASSERT_GT(n, 10);
    ASSERT_LT(n, 40);
    Random15 random;
    std::vector<std::vector<double>> points(COptimise::kLanes, std::vector<double>(n));
    for (int round = 0; round < 20; ++round) {
        for (auto& point : points)
            for (double& x : point) {
                const int r = random.next();
                x = r % 9 == 0 ? 0.0 : r % 9 == 1 ? -1e-300 : r % 50 == 2 ? 1e7 : (r % 2000 - 700) / 7.0;
            }
        const int count = 1 + round % COptimise::kLanes;
        const double* lanes[COptimise::kLanes];
        for (int j = 0; j < count; ++j) lanes[j] = points[j].data();
        ObjectivePair pairs[COptimise::kLanes];
        fit.objectiveLanes(lanes, count, pairs);
        for (int j = 0; j < count; ++j) {
            int k = 0;
            for (Parameter& p : fit.parameters())
                if (p.optimise) p.value = points[j][k++];
            const ObjectivePair one = fit.objective();
            EXPECT_EQ(std::memcmp(&one.total, &pairs[j].total, sizeof(double)), 0) << round << " " << j;
            EXPECT_EQ(std::memcmp(&one.error, &pairs[j].error, sizeof(double)), 0) << round << " " << j;
            EXPECT_TRUE(std::isfinite(one.total));
        }
    }
}

TEST(BreakfitFit, FittedWindowReachesTheLeastSquaresOptimum)
{
    breakListOptimiser fit;
    Gene g = makeGene("ACGTACGTACGT", {8, 0, 6, 0, 0, 0, 0, 0}, 0.5f);
    {
        QuietStdout quiet;
        fit.fitWindow(g, 0, 6, 100.0, 0.0);
    }
    Flow flow;
    flow.reset(g.length());
    runRecurrence(g, flow, 6);
    // Molecules left over at 0 also break at 1, where nothing was seen, so
    // the least-squares optimum is W0 = 0.5 * 8 / 0.625 and, with
    // q = 6 / (0.5 + 2 * (1/16 + 1/64 + 1/256)), W2 = 0.5 * q.
    EXPECT_NEAR(flow.W[0], 6.4, 1e-3);
    EXPECT_NEAR(flow.W[2], 0.5 * 6.0 / 0.6640625, 1e-3);
    EXPECT_EQ(g.fit[1].y, 0.0f);  // no break, no parameter
}

TEST(BreakfitFit, ExactSolverMatchesClosedForms)
{
    struct Case {
        const char* what;
        std::vector<float> counts;
        int n;
        double carry;
        std::vector<double> parameters;  // expected p of the window
    };
    // m = 0.5 throughout, T = 100 (no weighting below 100).
    const double q = 6.0 / 0.6640625;  // see FittedWindowReachesTheLeastSquaresOptimum
    const std::vector<Case> cases = {
        // Unpenalised: the molecules at 2 also break at 3, 4, 5 where nothing
        // was seen; those at 0 also at 1.
        {"least squares", {8, 0, 6, 0, 0, 0, 0, 0}, 6, 0.0, {6.4 / 0.5, 0.0, q - 0.5 * 0.5 * 6.4 / 0.5, 0, 0, 0}},
        // Alone, p1 = 4 - 10 < 0; with the penalty, minimising
        // (a/2 - 10)^2 + (b/2 - 2)^2 + 10 (b - a/2)^2 gives a = 300/17, b = 148/17.
        {"penalised", {10, 2, 0, 0}, 2, 0.0, {300.0 / 17, -2.0 / 17}},
        // The carry alone predicts more than is seen: (p/2 + 3)^2 + 10 p^2.
        {"carry", {2, 0, 0, 0}, 1, 10.0, {-6.0 / 41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        breakListOptimiser fit;
        fit.exact = true;
        Gene g = makeGene("ACGTACGTACGT", c.counts, 0.5f);
        {
            QuietStdout quiet;
            fit.fitWindow(g, 0, c.n, 100.0, c.carry);
        }
        ASSERT_EQ(fit.parameters().size(), c.parameters.size());
        for (std::size_t j = 0; j < c.parameters.size(); ++j) {
            EXPECT_NEAR(fit.parameters()[j].value, c.parameters[j], 1e-9) << j;
            EXPECT_NEAR(g.fit[j].y, std::max(c.parameters[j], 0.0), 1e-5) << j;
        }
    }
}

TEST(BreakfitFit, ExactSolverIsNeverAboveTheSimplex)
{
    // Random windows with every kind of position: unfitted ones, weighted
    // high counts, a carry, and m above 1 at the start as in position 0.
    unsigned seed = 11;
    const auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    QuietStdout quiet;
    for (int round = 0; round < 12; ++round) {
        const int n = 3 + static_cast<int>(next(6));
        std::vector<float> counts;
        for (int j = 0; j <= n; ++j) counts.push_back(next(3) == 0 ? 0.0f : static_cast<float>(next(400)));
        Gene g = makeGene(std::string(static_cast<std::size_t>(n) + 2, 'A'), counts, 0.0f);
        for (int j = 0; j <= n; ++j) g.model[0][j] = static_cast<float>(next(1000)) / 1000.0f;
        if (round % 3 == 0) g.model[0][0] = 3.0f;
        const double carry = round % 2 ? static_cast<double>(next(500)) : 0.0;

        breakListOptimiser simplex, exact;
        simplex.idleLimit = 20000;  // any simplex result will do, and sooner
        exact.exact = true;
        simplex.fitWindow(g, 0, n, 100.0, carry);
        exact.fitWindow(g, 0, n, 100.0, carry);
        const double simplexValue = simplex.objective().total, exactValue = exact.objective().total;
        EXPECT_LE(exactValue, simplexValue + 1e-9 * (1.0 + simplexValue)) << round;
    }
}

TEST(BreakfitWeights, RowsGainsBlocksAndScalers)
{
    bftest::TempDir dir;
    dir.write("w.txt",
              "[parameters]\ncarry over,1\n"
              "[pssmblock0\n[pssmweights7,Y\n0.7,0.1,0.1,0.1,Y\n0,0.5,0.25,0.25,\ngain,100,Y\n"
              "[pssmweights3\n0.25,0.25,0.25,0.25,\n0.25,0.25,0.25,0.25,\n0.25,0.25,0.25,0.25,\n"
              "[pssmscalers1\n0.0,Y\n[pssmscalers\n2,N\ngain,10,N\n"
              "[globals]\n0.5,Y\n1,N\n0\n");
    WeightModel model;
    weightFileUser user;
    ASSERT_EQ(readWeightFile(dir.file("w.txt"), model, user), WeightsRead::Ok);
    // Set 1 of block 0 moved into a new block 1 with a scaled copy.
    ASSERT_EQ(model.blocks.size(), 2u);
    ASSERT_EQ(model.blocks[0].sets.size(), 1u);
    ASSERT_EQ(model.blocks[1].sets.size(), 2u);
    const WeightSet& first = model.blocks[0].sets[0];
    ASSERT_EQ(first.rows.size(), 2u);
    EXPECT_TRUE(first.optimise);
    EXPECT_DOUBLE_EQ(first.rows[0].logProb[0].value, std::log(0.7));
    EXPECT_DOUBLE_EQ(first.rows[0].logProb[3].value, std::log(0.1));
    EXPECT_TRUE(first.rows[0].logProb[2].optimise);
    EXPECT_NEAR(first.rows[0].shape[0].value, -0.6, 1e-12);
    EXPECT_NEAR(first.rows[0].shape[1].value, 0.75, 1e-12);
    EXPECT_NEAR(first.rows[0].shape[2].value, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(first.rows[1].logProb[0].value, -100.0);  // p = 0
    EXPECT_FALSE(first.rows[1].logProb[1].optimise);
    EXPECT_DOUBLE_EQ(first.gain.value, 2.0);
    // Scale 0 flattens a row to equal frequencies.
    EXPECT_DOUBLE_EQ(model.blocks[1].sets[0].rows[0].logProb[2].value, std::log(0.25));
    EXPECT_DOUBLE_EQ(model.blocks[1].sets[1].gain.value, 1.0);
    EXPECT_EQ(model.scalerBase, 1);
    EXPECT_EQ(model.width, 3);
    EXPECT_EQ(model.gains, (std::vector<double>{100.0, 1.0, 10.0}));
    EXPECT_EQ(model.globals.size(), 3u);

    // Globals carry over to the next file read.
    ASSERT_EQ(readWeightFile(dir.file("w.txt"), model, user), WeightsRead::Ok);
    EXPECT_EQ(model.globals.size(), 6u);

    // A blank line among the globals is a value of 0: the next one stays third.
    dir.write("g.txt", "[globals]\n0.5,Y\n\n2\n[parameters\n");
    WeightModel calibrated;
    ASSERT_EQ(readWeightFile(dir.file("g.txt"), calibrated, user), WeightsRead::Ok);
    ASSERT_EQ(calibrated.globals.size(), 3u);
    EXPECT_EQ(calibrated.global(1), 0.0);
    EXPECT_EQ(calibrated.global(2), 2.0);
}

TEST(BreakfitModel, ScoresCalibrationAndUnknownBases)
{
    WeightModel model;
    model.reset();
    WeightRow row;
    const double p[4] = {0.4, 0.1, 0.1, 0.4};
    for (int i = 0; i < 4; ++i) row.logProb[i].value = std::log(p[i]);
    model.blocks[0].sets[0].rows.assign(2, row);
    model.blocks.push_back(model.blocks[0]);
    model.globals = {{0.0, false}, {0.25, false}, {0.0, false}};
    model.finish();

    Gene g = makeGene("AANAAAC", {}, 0.0f);
    computeModel(g, model, 0.0);
    // Position p scores bases p-1, p. "AA": (1.6 * 1.6) per block, s = 5.12.
    EXPECT_FLOAT_EQ(g.model[2][1], 1.0f);  // 0.25 * 5.12 capped at 1
    // "AN": 1.6 * 1 (unknown base is neutral) per block: t = 0.25 * 3.2.
    EXPECT_FLOAT_EQ(g.model[2][2], 0.8f);
    EXPECT_FLOAT_EQ(g.model[0][2], 0.8f);  // m is the calibrated score
    EXPECT_FLOAT_EQ(g.model[0][0], 3.0f);
    // L = 7, width 2: positions 1..4 are scored, 5.. are not.
    EXPECT_GT(g.model[0][4], 0.0f);
    EXPECT_EQ(g.model[0][5], 0.0f);
    applyScalar(g, 0.5f);
    EXPECT_FLOAT_EQ(g.model[0][0], 1.5f);
}

TEST(BreakfitModel, ReverseCopyReversesStrandAndCounts)
{
    Gene g = makeGene("AACGTn", {1, 0, 0, 0, 0, 0, 0}, 0.0f);
    g.reverseCounts = {9, 1, 2, 0, 0, 0, 5};
    g.reverseTotal = 17;
    const Gene r = reverseWorkingCopy(g);
    EXPECT_EQ(r.sequence, " ACGTT");
    EXPECT_EQ(r.forwardCounts, (std::vector<float>{5, 0, 0, 0, 2, 1, 0}));
    EXPECT_EQ(r.forwardTotal, 17);
}

TEST(BreakfitPeaks, WalkToTheTopAndPadTheWindow)
{
    bftest::TempDir dir;
    std::string seq;
    for (int i = 0; i < 80; ++i) seq += "ACGT"[i % 4];
    Gene g = makeGene(seq, {}, 0.0f);
    const float ys[] = {150.5f, 160.0f, 140.0f, 130.0f};
    for (int i = 0; i < 4; ++i) g.fit[10 + i].y = ys[i];
    PeakFiles files{dir.file("p.fa"), dir.file("p.csv"), 1};
    appendPeaks(files, g, 76);
    EXPECT_EQ(dir.read("p.csv"), "1,T,11,160.000000," + std::string(19, 'X') + seq.substr(0, 41) + "\n");
    EXPECT_EQ(files.next, 2);
    EXPECT_EQ(peakWindow(seq, 10), std::string(20, 'X') + seq.substr(0, 40));
    EXPECT_EQ(peakWindow(seq, 70), seq.substr(40));
}
