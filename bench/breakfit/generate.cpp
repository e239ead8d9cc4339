// Writes a synthetic transcriptome for breakfit benchmarks: genes.fa,
// reads.aln (both strands) and weights.txt (two blocks of four weight sets
// of eight rows, with globals). Usage: generate OUTDIR [READS] [GENES]
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: generate OUTDIR [READS] [GENES]\n");
        return 1;
    }
    const std::string dir = argv[1];
    const long reads = argc > 2 ? std::atol(argv[2]) : 5000000;
    const int geneCount = argc > 3 ? std::atoi(argv[3]) : 2000;
    // The seed is fixed, so the same arguments always write the same three files.
    std::mt19937 rng(12345);
    const char bases[] = "ACGT";

    std::vector<std::string> genes(geneCount);
    std::vector<std::vector<int>> hotspots(geneCount);
    std::FILE* fa = std::fopen((dir + "/genes.fa").c_str(), "w");
    if (!fa) return 1;
    for (int g = 0; g < geneCount; ++g) {
        const int length = std::uniform_int_distribution<int>(300, 3000)(rng);
        // Each base is drawn from the low two bits of a draw, one of the four letters.
        for (int i = 0; i < length; ++i) genes[g] += bases[rng() & 3];
        // Eight hotspot starts per gene, each at most length - 40, so a 36-base read from any of
        // them stays inside the gene; genes are at least 300 bases long.
        for (int h = 0; h < 8; ++h) hotspots[g].push_back(std::uniform_int_distribution<int>(0, length - 40)(rng));
        std::fprintf(fa, ">gene%04d synthetic gene %d\n", g, g);
        // The sequence is written as FASTA in lines of 60 bases; the last line holds the rest.
        for (int i = 0; i < length; i += 60) std::fprintf(fa, "%s\n", genes[g].substr(i, 60).c_str());
    }
    std::fclose(fa);

    // Longer genes and lower numbers draw more reads, so totals differ.
    std::vector<double> weights(geneCount);
    // For example, a 1000-base gene at number 0 weighs 1000, and at number 200 it weighs 500.
    for (int g = 0; g < geneCount; ++g) weights[g] = genes[g].size() / (1.0 + g / 200.0);
    std::discrete_distribution<int> pickGene(weights.begin(), weights.end());
    std::FILE* aln = std::fopen((dir + "/reads.aln").c_str(), "w");
    if (!aln) return 1;
    const int readLength = 36;
    for (long r = 0; r < reads; ++r) {
        const int g = pickGene(rng);
        const int length = static_cast<int>(genes[g].size());
        const bool forward = rng() & 1;
        // About one read in three starts at one of its gene's hotspots. The others start anywhere
        // in [0, length - 36), so a full 36 bases always fit.
        int start = rng() % 3 == 0 ? hotspots[g][rng() % 8] : static_cast<int>(rng() % (length - readLength));
        const std::string seq = genes[g].substr(start, readLength);
        // Reverse reads are placed so that position + length is the break.
        std::fprintf(aln, "HWI-EAS100:4:%ld#0/1\t%c\tgene%04d\t%d\t%s\n", r, forward ? '+' : '-', g, start,
                     seq.c_str());
    }
    std::fclose(aln);

    std::FILE* w = std::fopen((dir + "/weights.txt").c_str(), "w");
    if (!w) return 1;
    std::fprintf(w, "[parameters]\ncarry over,1\n");
    std::uniform_real_distribution<double> u(0.1, 1.0);
    for (int block = 0; block < 2; ++block) {
        std::fprintf(w, "[pssmblock%d\n", block);
        for (int set = 0; set < 4; ++set) {
            std::fprintf(w, "[pssmweights%d,Y\n", set);
            for (int row = 0; row < 8; ++row) {
                double p[4], sum = 0;
                // Four draws from [0.1, 1) are divided by their sum, so each row adds up to 1.
                for (double& x : p) sum += (x = u(rng));
                std::fprintf(w, "%f,%f,%f,%f,Y\n", p[0] / sum, p[1] / sum, p[2] / sum, p[3] / sum);
            }
            // The gain rises with the set number: 0.05, 0.10, 0.15 and 0.20.
            std::fprintf(w, "gain,%f,Y\n", 0.05 + 0.05 * set);
        }
    }
    std::fprintf(w, "[globals]\n0.01,Y\n0.1,Y\n0.0,Y\n");
    std::fclose(w);
    return 0;
}
