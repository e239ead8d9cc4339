// Window by window, the exact minimum ("-exact") against the simplex under
// the standard rules (or "-idle N"), on identical windows: the run follows the
// simplex's fits, as the program does without "-exact", and solves each window
// exactly first. Genes FIRST .. FIRST+GENES-1 of the list, in the directions
// given (default "01": both; "0" or "1" split the work over two processes).
// Usage: compare DATADIR GENES [FIRST [IDLE [DIRECTIONS]]]
// One CSV line per window on standard output; the summary on standard error.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "alnmap.hpp"
#include "driver.hpp"
#include "fitter.hpp"
#include "genes.hpp"
#include "model.hpp"
#include "weights.hpp"

using namespace breakfit;
using Clock = std::chrono::steady_clock;

namespace {
// Elapsed seconds on the steady clock, so a change to the system's wall clock during a fit cannot
// distort a window's time.
double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: compare DATADIR GENES [FIRST [IDLE [DIRECTIONS]]]\n");
        return 1;
    }
    const std::string dir = argv[1];
    // atoll gives 0 for text that is not a number, so a bad GENES argument yields no windows. IDLE
    // defaults to 0, and only a positive IDLE is named in the summary.
    const long long genesWanted = std::atoll(argv[2]);
    const long long first = argc > 3 ? std::atoll(argv[3]) : 0;
    const long long idle = argc > 4 ? std::atoll(argv[4]) : 0;
    const std::string directions = argc > 5 ? argv[5] : "01";

    // The program's chatter goes to /dev/null; the results to a copy of stdout.
    std::fflush(stdout);
    // The duplicate of descriptor 1 is taken before 1 is pointed at /dev/null, so `out` still
    // reaches the real standard output. The flush just before keeps text already buffered from
    // going to /dev/null.
    std::FILE* out = fdopen(dup(1), "w");
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);

    GeneIndex genes;
    if (!genes.open(dir + "/genes.fa")) return 1;
    loadBreaks(genes, {dir + "/reads.aln"});
    const std::vector<Gene*> list = buildGeneList(genes);
    // The weight file is only ever read into `simplex`; `exact` gets just its exact flag.
    breakListOptimiser simplex, exact;
    simplex.idleLimit = idle;
    exact.exact = true;
    WeightModel model;
    // The header lists the columns in the order the per-window fprintf below writes them.
    std::fprintf(out, "direction,gene,start,unknowns,evaluations,simplex_s,simplex,exact_steps,exact_s,exact\n");

    long long windows = 0, evaluations = 0, exactAbove = 0;
    double simplexTime = 0, exactTime = 0, gapSum = 0, largestGap = 0, largestRelative = 0, worstExcess = 0;
    for (int direction = 0; direction < 2; ++direction) {
        // A direction runs only if its digit is in DIRECTIONS. "1" skips the forward pass, so two
        // processes given "0" and "1" split the work.
        if (directions.find(static_cast<char>('0' + direction)) == std::string::npos) continue;
        // The weights are read again for each direction, so each pass starts from the file's
        // values rather than from what the previous pass left in model and simplex.
        readWeightFile(dir + "/weights.txt", model, simplex);
        // The end is clamped to the list. For example, FIRST 1990 and GENES 20 on a list of 2000
        // fit genes 1990 to 1999; a FIRST past the end fits none.
        const long long end = std::min<long long>(first + genesWanted, static_cast<long long>(list.size()));
        for (long long j = first; j < end; ++j) {
            Gene& gene = *list[static_cast<std::size_t>(j)];
            Gene reverse;
            // The reverse pass works on a copy made by reverseWorkingCopy; the forward pass fits
            // the listed gene in place.
            if (direction == 1) reverse = reverseWorkingCopy(gene);
            Gene& work = direction == 0 ? gene : reverse;
            const int fitted = fittedLength(work, model);
            computeModel(work, model, 0.0);
            applyScalar(work, 1.0f);
            Flow flow;
            flow.reset(work.length());
            // Windows start every kWindowStep and are kWindowLength long, the last clipped to what
            // remains. Were the step 100 and the length 130, a fitted length of 250 would give
            // windows at 0 (130), 100 (130) and 200 (50).
            for (int k0 = 0; k0 < fitted; k0 += breakListOptimiser::kWindowStep) {
                const int n = std::min(fitted - k0, breakListOptimiser::kWindowLength);
                // The first window starts from zero. Each later one takes the flow value at its
                // start, which the recurrence has already run past.
                const double carry = k0 == 0 ? 0.0 : flow.X[static_cast<std::size_t>(k0)];
                auto start = Clock::now();
                // The exact fit runs first and the simplex second, on the same window with the
                // same carry, so the simplex's fit is the last one made before the recurrence.
                exact.fitWindow(work, k0, n, 100.0, carry);
                const double exactSeconds = seconds(start);
                const double exactValue = exact.objective().total;
                // totalEvaluations only grows over the run, so this window's count is the
                // difference across its fit.
                const long long before = simplex.totalEvaluations;
                start = Clock::now();
                simplex.fitWindow(work, k0, n, 100.0, carry);
                const double simplexSeconds = seconds(start);
                const double simplexValue = simplex.objective().total;
                const long long used = simplex.totalEvaluations - before;
                // This advances the flow to the window's end, so the next window's start, one step
                // on, already has a carry.
                runRecurrence(work, flow, k0 + n);

                int unknowns = 0;
                // Unknowns are the simplex's parameters that have optimise set.
                for (const Parameter& p : simplex.parameters()) unknowns += p.optimise ? 1 : 0;
                std::fprintf(out, "%d,%s,%d,%d,%lld,%.4f,%.17g,%d,%.6f,%.17g\n", direction, gene.name.c_str(), k0,
                             unknowns, used, simplexSeconds, simplexValue, exact.exactSteps, exactSeconds,
                             exactValue);
                std::fflush(out);
                ++windows;
                evaluations += used;
                simplexTime += simplexSeconds;
                exactTime += exactSeconds;
                // A positive gap means the simplex stopped above the exact value. A negative gap
                // means the exact value came out higher; that window is counted, and its excess is
                // divided by at least 1. For example, a gap of -0.1 with a simplex value of 0.2
                // counts as 0.1.
                const double gap = simplexValue - exactValue;
                gapSum += gap;
                largestGap = std::max(largestGap, gap);
                // Only positive simplex values enter the relative gap, which avoids dividing by
                // zero or flipping the sign.
                if (simplexValue > 0) largestRelative = std::max(largestRelative, gap / simplexValue);
                if (gap < 0) {
                    ++exactAbove;
                    worstExcess = std::max(worstExcess, -gap / std::max(1.0, simplexValue));
                }
            }
            keepFit(work, fitted);
        }
    }
    // The mean is 0 when no window ran. The temporary string behind the "-idle" note lives until
    // the end of the call, so its c_str stays valid while fprintf reads it.
    std::fprintf(stderr,
                 "%lld windows (genes %lld..%lld of the list, directions %s%s): simplex %.1f s, %lld evaluations; "
                 "exact %.3f s; simplex value minus exact: mean %.6g, largest %.6g (%.4g %% of the simplex value); "
                 "exact above simplex in %lld windows (at most %.3g relative)\n",
                 windows, first, first + genesWanted - 1, directions.c_str(), idle > 0 ? (", -idle " + std::to_string(idle)).c_str() : "",
                 simplexTime, evaluations, exactTime, windows ? gapSum / static_cast<double>(windows) : 0.0,
                 largestGap, 100.0 * largestRelative, exactAbove, worstExcess);
    return 0;
}
