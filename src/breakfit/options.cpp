/*
 * Turns breakfit's argument list into a Settings record and derives the output file names from it.
 * parseCommandLine reads the arguments once, left to right. It sets flags directly and takes the
 * following argument as the value of any recognised value option. Its result tells the caller
 * whether to run, to print kUsage or to report an error. Every output name starts from baseName of
 * the first alignment path, so with that path empty the names begin with "_ana".
 */
#include "options.hpp"

#include <cstdio>
#include <cstring>

#include "text.hpp"

namespace breakfit {

const char* const kUsage =
    "/* ----------------------------- */\n"
    "     normalise reads              \n"
    " -g RNA fasta file                 \n"
    " -a alignment file  \t\t       \n"
    " -a2 second alignment file \t       \n"
    " -n1 first gene\t \t\t       \n"
    " -n2 number of genes \t\t       \n"
    " -l length\t\t  \t\t       \n"
    " -o offset\t\t  \t\t       \n"
    " -f forward only\t  \t\t       \n"
    " -r reverse only\t  \t\t       \n"
    " -fo forward offset\t  \t\t       \n"
    " -ro reverse offset\t  \t\t       \n"
    " -R random distribution\t\t       \n"
    " -RS reverse seq test\t\t       \n"
    " -t count threshold for normalisation    \n"
    " -w weight file for normalisation  \n"
    " -s scalar value applied to weights\n"
    " -idle N end a window's fit after N evaluations without a stall\n"
    " -exact exact minimum of each window instead of the simplex\n"
    " -plain fit one point at a time (same results, slower)\n"
    "/* ----------------------------- */\n";

std::vector<std::string> Settings::alignmentList() const
{
    // Only -a gives {first}; only -a2 gives {"", second}; neither gives an empty list.
    std::vector<std::string> list;
    // A second file without a first keeps its place, so the missing first one
    // is reported instead of silently promoting the second.
    if (!alignmentFiles[0].empty() || !alignmentFiles[1].empty()) list.push_back(alignmentFiles[0]);
    if (!alignmentFiles[1].empty()) list.push_back(alignmentFiles[1]);
    return list;
}

ParseResult parseCommandLine(int argc, const char* const* argv, Settings& s)
{
    // With no arguments at all the caller is told to show the usage text rather than run on the
    // defaults.
    if (argc <= 1) return ParseResult::Usage;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Flags first; everything else takes the next argument as its value.
        if (arg == "-R") { s.uniform = true; continue; }
        if (arg == "-RS") { s.reversedModelTest = true; continue; }
        // directionMode starts at 2. "-f" alone gives 0 and "-r" alone gives 1, while "-f -r" in
        // either order goes 0 then 2, back to both directions.
        if (arg == "-f") { s.directionMode = s.directionMode == 1 ? 2 : 0; continue; }
        if (arg == "-r") { s.directionMode = s.directionMode == 0 ? 2 : 1; continue; }
        if (arg == "-exact") { s.exact = true; continue; }
        if (arg == "-plain") { s.plain = true; continue; }

        static const char* const valueOptions[] = {"-g", "-a", "-a2", "-w1", "-w2", "-n1", "-n2",
                                                   "-l", "-s", "-fo", "-ro", "-t", "-t2", "-idle"};
        bool known = false;
        for (const char* option : valueOptions) known = known || arg == option;
        // An unknown option, or a value option given as the last argument, fails the whole parse.
        // Settings already written into s stay changed.
        if (!known || i + 1 >= argc) return ParseResult::Error;
        // Advancing i here makes the loop skip the consumed value.
        const std::string value = argv[++i];

        // A repeated option overwrites the earlier value, so the last occurrence wins.
        if (arg == "-g") s.geneFile = value;
        else if (arg == "-a") s.alignmentFiles[0] = value;
        else if (arg == "-a2") s.alignmentFiles[1] = value;
        else if (arg == "-w1") s.weightFiles[0] = value;
        else if (arg == "-w2") s.weightFiles[1] = value;
        else if (arg == "-n1") s.firstGene = leadingInt(value);
        else if (arg == "-n2") s.geneCount = leadingInt(value);
        else if (arg == "-s") s.scalar = toFloat(leadingReal(value));
        else if (arg == "-t") s.countThreshold = leadingInt(value);
        else if (arg == "-t2") s.scoreFloor = leadingReal(value);
        else if (arg == "-idle") {
            // A limit of 0 or less would end every window at its start.
            s.idleLimit = leadingInteger(value);
            if (s.idleLimit <= 0) return ParseResult::Error;
        }
        // "-l", "-fo" and "-ro" are accepted for compatibility; their values are unused.
    }
    // Reaching the end means every argument was either a flag or a known option with a value.
    return ParseResult::Run;
}

std::string baseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    // Only a "." inside the file name ends it; a dot in a folder name does not.
    const std::size_t dot = path.rfind('.');
    // Only the last dot is cut, so "x/a.b.sam" gives "a.b_ana" and "d.v/reads" gives "reads_ana".
    const std::size_t end = (dot == std::string::npos || dot < start) ? path.size() : dot;
    return path.substr(start, end - start) + "_ana";
}

std::string directionSuffix(int direction, bool uniform)
{
    std::string suffix = uniform ? "_rand" : "";
    // Any direction other than 0 is named as reverse.
    return suffix + (direction == 0 ? "_F" : "_R");
}

namespace {
std::string scalarName(const std::string& prefix, float scalar, const char* tail)
{
    char number[64];
    // The scalar is written with two decimals: 1.0 gives "_1.00", so "reads_ana_F" becomes
    // "reads_ana_F_1.00_reads_breaks.csv".
    std::snprintf(number, sizeof number, "_%0.2f", static_cast<double>(scalar));
    return prefix + number + tail;
}
}  // namespace

OutputNames directionOutputs(const Settings& s, int direction)
{
    const std::string prefix = baseName(s.alignmentFiles[0]) + directionSuffix(direction, s.uniform);
    // Only the reads-breaks and both peak names carry the scalar; the two gene tables do not. The
    // order matches the fields of OutputNames.
    return {scalarName(prefix, s.scalar, "_reads_breaks.csv"), scalarName(prefix, s.scalar, "_peaks.fa"),
            scalarName(prefix, s.scalar, "_peaks.csv"), prefix + "_genes.csv", prefix + "_norm_genes.csv"};
}

std::string summaryName(const Settings& s)
{
    return baseName(s.alignmentFiles[0]) + "_genes_sumary.csv";
}

}  // namespace breakfit
