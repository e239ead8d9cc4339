// Times breakfit's hot paths on the synthetic data of generate.cpp and prints
// the figures: counting against `wc -l`, cost per evaluation inside a fit
// against the objective alone, and a whole run. Usage: bench DATADIR [GENES [FIRST]]
// (the whole run analyses GENES genes from list position FIRST; GENES < 0
// stops after the counting figures)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "alignment.hpp"
#include "alnmap.hpp"
#include "parallel.hpp"
#include "driver.hpp"
#include "fitter.hpp"
#include "genes.hpp"
#include "model.hpp"
#include "weights.hpp"

using namespace breakfit;
using Clock = std::chrono::steady_clock;

namespace {
double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double timeCommand(const std::string& command)
{
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
    return seconds(start);
}

// Seconds that time() measures in a fresh child process: every reader then
// pays for its own first touch of memory, as a program run does, instead of
// reusing pages an earlier measurement left to the allocator.
template <class Timed>
double inChild(const Timed& time)
{
    int channel[2];
    if (pipe(channel) != 0) return -1.0;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const double seconds = time();
        if (write(channel[1], &seconds, sizeof seconds) != sizeof seconds) _exit(1);
        _exit(0);
    }
    close(channel[1]);
    double seconds = -1.0;
    if (child < 0 || read(channel[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1.0;
    close(channel[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return seconds;
}

// The program's chatter goes to /dev/null while timing; figures go to stderr.
void silenceStdout()
{
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench DATADIR [GENES_FOR_WHOLE_RUN [FIRST_GENE]]\n");
        return 1;
    }
    const std::string dir = argv[1];
    const std::string genesPath = dir + "/genes.fa", alnPath = dir + "/reads.aln", mapPath = alnPath + ".alnmap";
    const int runGenes = argc > 2 ? std::atoi(argv[2]) : 10;
    const int firstGene = argc > 3 ? std::atoi(argv[3]) : 0;
    silenceStdout();
    std::filesystem::remove(mapPath);

    // Counting: reading the alignment file and its map, each against wc -l.
    const double wcAln = timeCommand("wc -l '" + alnPath + "' > /dev/null");
    // Each reader into a fresh index in a fresh process, as a program run
    // counts: the program's reader in one part and in two, and the plain
    // reader the tests compare them with; the map likewise, where loading the
    // genes it names is most of the time.
    const auto counting = [&](unsigned parts) {
        return inChild([&] {
            GeneIndex genes;
            genes.open(genesPath);
            std::FILE* in = std::fopen(alnPath.c_str(), "rb");
            const auto start = Clock::now();
            if (parts == 0) countAlignmentFile(genes, in);
            else countAlignmentParallel(genes, in, parts);
            const double time = seconds(start);
            std::fclose(in);
            if (parts == 1) writeAlignmentMap(genes, mapPath);
            return time;
        });
    };
    const double countAln = counting(1), countTwo = counting(2), countPlain = counting(0);
    const double wcMap = timeCommand("wc -l '" + mapPath + "' > /dev/null");
    const double countMap = inChild([&] {
        GeneIndex genes;
        genes.open(genesPath);
        const auto start = Clock::now();
        readAlignmentMap(genes, mapPath);
        return seconds(start);
    });
    std::fprintf(stderr, "counting: alignment, one part %.3f s (wc -l %.3f s, ratio %.2f); map %.4f s (wc -l %.4f s, ratio %.2f)\n",
                 countAln, wcAln, countAln / wcAln, countMap, wcMap, countMap / wcMap);
    std::fprintf(stderr, "counting in two parts: %.3f s (ratio %.2f); plain reader: %.3f s (ratio %.2f)\n", countTwo,
                 countTwo / wcAln, countPlain, countPlain / wcAln);
    if (runGenes < 0) return 0;
    // The genes with the counts, for the fit below.
    GeneIndex genes;
    genes.open(genesPath);
    readAlignmentMap(genes, mapPath);
    Clock::time_point start;

    // What bounds counting, each part timed alone: reading and splitting the
    // lines, the scattered count increments (slots found beforehand), and
    // loading every gene (sequence and zeroed count arrays) as the map needs.
    start = Clock::now();
    long long lines = 0;
    {
        std::FILE* in = std::fopen(alnPath.c_str(), "rb");
        LineReader reader(in, kAlignmentLineLimit);
        std::string_view line;
        while (reader.next(line)) ++lines;
        std::fclose(in);
    }
    const double splitTime = seconds(start);
    std::vector<float*> slots;
    slots.reserve(static_cast<std::size_t>(lines));
    {
        GeneIndex fresh;
        fresh.open(genesPath);
        std::FILE* in = std::fopen(alnPath.c_str(), "rb");
        LineReader reader(in, kAlignmentLineLimit);
        std::string_view line;
        while (reader.next(line)) {
            const AlignedRead read = parseAlignmentLine(line);
            const std::size_t i = fresh.indexOf(read.gene);
            float* slot = nullptr;
            if (i != GeneIndex::npos) {
                Gene& gene = fresh.gene(i);
                if (!gene.loaded) fresh.load(gene);
                const long long where = read.forward ? read.position : read.position + static_cast<long long>(read.sequence.size());
                if (where >= 0 && where <= fresh.countedLength(&gene))
                    slot = &(read.forward ? gene.forwardCounts : gene.reverseCounts)[static_cast<std::size_t>(where)];
            }
            slots.push_back(slot);
        }
        std::fclose(in);
        start = Clock::now();
        for (float* slot : slots)
            if (slot) ++*slot;
    }
    const double incrementTime = seconds(start);
    GeneIndex fresh;
    fresh.open(genesPath);
    start = Clock::now();
    for (Gene& gene : fresh.genes()) fresh.load(gene);
    const double loadTime = seconds(start);
    std::fprintf(stderr,
                 "counting floors: reading and splitting %lld lines %.3f s; %zu scattered increments %.3f s; "
                 "loading all genes %.4f s\n",
                 lines, splitTime, slots.size(), incrementTime, loadTime);

    // Fitting: whole fits of 130-parameter windows against the objective alone.
    WeightModel model;
    breakListOptimiser fitter;
    readWeightFile(dir + "/weights.txt", model, fitter);
    std::vector<Gene*> list = buildGeneList(genes);
    Gene& gene = *list.front();
    computeModel(gene, model, 0.0);
    int windows = 0;
    long long evaluations = 0, plainEvaluations = 0;
    double fitTime = 0.0, plainTime = 0.0;
    for (int k0 = 0; k0 + 130 <= fittedLength(gene, model) && windows < 3; k0 += 100, ++windows) {
        // The same window one point at a time, then with the lanes (the
        // run-wide averaging turn and random draws differ, so may the counts).
        for (const bool lanes : {false, true}) {
            fitter.lanes = lanes;
            fitter.setUpWindow(gene, k0, 130, 100.0, 0.0);
            const long long before = fitter.totalEvaluations;
            start = Clock::now();
            fitter.fitWindow(gene, k0, 130, 100.0, 0.0);
            (lanes ? fitTime : plainTime) += seconds(start);
            (lanes ? evaluations : plainEvaluations) += fitter.totalEvaluations - before;
        }
    }
    std::fprintf(stderr, "fitting one point at a time (-plain): %.1f ns per evaluation; with lanes %.1f ns; %.2f times faster\n",
                 1e9 * plainTime / plainEvaluations, 1e9 * fitTime / evaluations,
                 (plainTime / plainEvaluations) / (fitTime / evaluations));
    fitter.setUpWindow(gene, 0, 130, 100.0, 0.0);
    for (auto& p : fitter.parameters()) p.value += 1.0;
    volatile double sink = 0;
    start = Clock::now();
    for (long long i = 0; i < evaluations; ++i) sink = sink + fitter.objective().total;
    const double objectiveTime = seconds(start);
    std::fprintf(stderr,
                 "fitting: %d windows of 130 parameters (%s), %lld evaluations: %.1f ns per evaluation in the fit, "
                 "%.1f ns for the objective alone, ratio %.2f\n",
                 windows, gene.name.c_str(), evaluations, 1e9 * fitTime / evaluations,
                 1e9 * objectiveTime / evaluations, fitTime / objectiveTime);

    // Whole run through the driver, on the first genes of the list.
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);
    Settings settings;
    settings.geneFile = "genes.fa";
    settings.alignmentFiles[0] = "reads.aln";
    settings.weightFiles[0] = settings.weightFiles[1] = "weights.txt";
    settings.geneCount = runGenes;
    settings.firstGene = firstGene;
    RunStats stats;
    start = Clock::now();
    run(settings, &stats);
    const double runTime = seconds(start);
    std::filesystem::current_path(cwd);
    std::fprintf(stderr,
                 "whole run: %d genes per direction from list position %d, both directions: %.1f s, %lld evaluations, "
                 "%.0f per second\n",
                 runGenes, firstGene, runTime, stats.evaluations, stats.evaluations / runTime);
    return sink < 0 ? 1 : 0;
}
