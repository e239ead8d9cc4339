/*
 * Runs the whole normalisation: it checks that each requested direction has a weight file, opens
 * the gene index and loads the break counts, then handles each direction in turn. For a direction
 * it reads the weights into the shared model and fitter, creates that direction's files, sorts the
 * genes and hands a slice of them to DirectionRun::analyse. The per-direction gene tables follow.
 * The summary is written after both directions, because it reads every gene's per-direction
 * normalised totals.
 */
#include "driver.hpp"

#include <algorithm>
#include <cstdio>

#include "alnmap.hpp"
#include "fitter.hpp"
#include "model.hpp"
#include "outputs.hpp"
#include "weights.hpp"

namespace breakfit {

namespace {
// The limit applies to a gene's position in the sorted list, not to its place within the analysed
// slice.
constexpr long long kRowGeneLimit = 2000;  // per-position rows for the first genes only

// The flow buffer lives here so that each gene reuses it after a reset to the gene's length.
struct DirectionRun {
    const Settings& settings;
    int direction;
    OutputNames names;
    PeakFiles peaks;
    WeightModel& model;
    breakListOptimiser& fitter;
    Flow flow;

    void analyse(Gene& gene, long long listPosition)
    {
        // Direction 1 fits a reversed copy, so the stored gene stays in forward order.
        Gene reverse;
        if (direction == 1) reverse = reverseWorkingCopy(gene);
        Gene& work = direction == 0 ? gene : reverse;
        const int fitted = fittedLength(work, model);

        computeModel(work, model, settings.scoreFloor);
        applyScalar(work, settings.scalar);
        if (settings.reversedModelTest) reversePositionArrays(work);
        flow.reset(work.length());
        if (settings.uniform) {
            spreadUniform(work, fitted);
            // A negative fitted length is clamped to zero for the recurrence.
            runRecurrence(work, flow, std::max(fitted, 0));
        } else {
            fitter.fitGene(work, fitted, settings.countThreshold, flow);
        }
        // This undoes the earlier reversal, so rows and peaks are written in the gene's own
        // orientation.
        if (settings.reversedModelTest) {
            mapFlowBack(flow);
            reversePositionArrays(work);
        }
        if (listPosition < kRowGeneLimit) appendPositionRows(names.readsBreaks, gene, work, flow, direction);
        appendPeaks(peaks, work, fitted);
        keepFit(work, fitted);
        // The total is stored on the original gene, indexed by direction, so the reverse copy's
        // result is kept.
        gene.normalisedTotal[direction] = sumOfY(work);
    }
};
}  // namespace

std::vector<Gene*> buildGeneList(GeneIndex& genes)
{
    std::vector<Gene*> list;
    // Only forward totals are tested, so both directions analyse the same genes. Example: file
    // order A(5), B(5), C(9) becomes C, B, A.
    for (Gene& gene : genes.genes())
        if (gene.forwardTotal > 0) list.push_back(&gene);
    // Reversed file order first, then a stable sort by total: equal totals
    // keep the later gene ahead.
    std::reverse(list.begin(), list.end());
    std::stable_sort(list.begin(), list.end(),
                     [](const Gene* a, const Gene* b) { return a->forwardTotal > b->forwardTotal; });
    return list;
}

int run(const Settings& settings, RunStats* stats)
{
    // Missing weight files exit with code 0; only a malformed weight file returns 1.
    if (settings.runsDirection(0) && settings.weightFiles[0].empty()) {
        std::printf("No forward weight file specified\n");
        return 0;
    }
    if (settings.runsDirection(1) && settings.weightFiles[1].empty()) {
        std::printf("No reverse weight file specified\n");
        return 0;
    }
    GeneIndex genes;
    if (!genes.open(settings.geneFile)) {
        std::printf("Failed to open gene file\n");
        return 0;
    }
    std::printf("Sequences for %zu genes loaded\n", genes.size());
    loadBreaks(genes, settings.alignmentList());

    breakListOptimiser fitter;
    fitter.idleLimit = settings.idleLimit;
    fitter.exact = settings.exact;
    fitter.lanes = !settings.plain;
    WeightModel model;
    for (int direction = 0; direction < 2; ++direction) {
        if (!settings.runsDirection(direction)) continue;
        // The weights are read before any file of the direction is created,
        // so a malformed file leaves no partial results behind.
        if (readWeightFile(settings.weightFiles[direction], model, fitter) == WeightsRead::Malformed) return 1;

        // Peaks are filled in afterwards because they need the names computed in this initialiser.
        DirectionRun pass{settings, direction, directionOutputs(settings, direction), {}, model, fitter, {}};
        pass.peaks = {pass.names.peaksFasta, pass.names.peaksCsv, 1};
        createDirectionFiles(pass.names.readsBreaks, pass.names.peaksFasta, pass.names.peaksCsv);

        const std::vector<Gene*> list = buildGeneList(genes);
        // The slice is [max(first,0), min(first+count, size)), computed in long long so the sum
        // cannot overflow int. Example: first -3, count 10, size 100 gives genes 0 to 6.
        const long long first = std::max(settings.firstGene, 0);
        const long long end = std::min<long long>(static_cast<long long>(settings.firstGene) + settings.geneCount,
                                                  static_cast<long long>(list.size()));
        for (long long j = first; j < end; ++j) pass.analyse(*list[j], j);

        writeGeneTable(pass.names.genes, list, direction, false);
        writeGeneTable(pass.names.normGenes, list, direction, true);
    }
    if (stats) stats->evaluations = fitter.totalEvaluations;
    writeSummary(summaryName(settings), genes.genes());
    // Fits that did not follow the standard stopping rules say so.
    if (settings.exact)
        std::printf("Exact solver (-exact): %lld windows solved exactly\n", fitter.exactWindows);
    else if (settings.idleLimit > 0)
        std::printf("Early stop (-idle %lld): %lld windows ended after %lld evaluations without a stall\n",
                    settings.idleLimit, fitter.idleStops, settings.idleLimit);
    std::printf("Finished Normalising\n");
    return 0;
}

int runMain(int argc, const char* const* argv)
{
    Settings settings;
    switch (parseCommandLine(argc, argv, settings)) {
    case ParseResult::Usage:
        std::fputs(kUsage, stdout);
        return 0;
    case ParseResult::Error:
        std::printf("Error: Input Parameter not correct!\n");
        return 1;
    case ParseResult::Run:
        break;
    }
    return run(settings);
}

}  // namespace breakfit
