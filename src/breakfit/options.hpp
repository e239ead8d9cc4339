// Command line of breakfit: run settings, parsing, usage text, output names.
#pragma once

#include <string>
#include <vector>

namespace breakfit {

struct Settings {
    std::string geneFile;
    std::string alignmentFiles[2];  // "-a", "-a2"; empty when not given
    std::string weightFiles[2];     // forward, reverse
    int firstGene = 0;
    int geneCount = 100;
    float scalar = 1.0f;
    int countThreshold = 100;
    double scoreFloor = 0.0;
    bool uniform = false;
    bool reversedModelTest = false;
    int directionMode = 2;  // 0 forward only, 1 reverse only, 2 both
    // Additions to the standard fit, both off unless asked for.
    long long idleLimit = 0;  // "-idle N": end a window after N evaluations without a stall
    bool exact = false;       // "-exact": each window's exact minimum instead of the simplex
    bool plain = false;       // "-plain": the simplex evaluates one point at a time (same results, slower)

    bool runsDirection(int direction) const { return directionMode == 2 || directionMode == direction; }
    // The alignment paths in the order they are processed.
    std::vector<std::string> alignmentList() const;
};

enum class ParseResult { Run, Usage, Error };

ParseResult parseCommandLine(int argc, const char* const* argv, Settings& settings);

extern const char* const kUsage;

// First alignment path without folder and extension, plus "_ana".
std::string baseName(const std::string& firstAlignment);
// "_F"/"_R", or "_rand_F"/"_rand_R" in uniform mode.
std::string directionSuffix(int direction, bool uniform);

struct OutputNames {
    std::string readsBreaks, peaksFasta, peaksCsv, genes, normGenes;
};
OutputNames directionOutputs(const Settings& settings, int direction);
std::string summaryName(const Settings& settings);

}  // namespace breakfit
