// Gene records of the RNA FASTA file and their name index. Sequences are
// loaded lazily: only genes that reads name are ever read in full.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text.hpp"

namespace breakfit {

struct FitValue {
    float y = 0.0f;     // molecule count entering at the position
    double score = 0.0;
    int bestSet1 = 0;   // best weight set of block 1
    int bestSet2 = 0;   // best weight set of block 2
};

struct Gene {
    std::string name;
    std::string sequence;
    std::uint64_t filePosition = 0;
    bool loaded = false;
    std::vector<float> forwardCounts;  // L+1 entries once loaded
    long long forwardTotal = 0;
    std::vector<float> reverseCounts;
    long long reverseTotal = 0;
    double normalisedTotal[2] = {0.0, 0.0};
    // Per position: m, second and third model value. Empty until analysed.
    std::vector<float> model[3];
    std::vector<FitValue> fit;

    int length() const { return static_cast<int>(sequence.size()); }
    std::vector<float>& counts(int direction) { return direction == 0 ? forwardCounts : reverseCounts; }
    long long total(int direction) const { return direction == 0 ? forwardTotal : reverseTotal; }
};

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class GeneIndex {
public:
    // Reads all records once, keeping names and file positions only.
    bool open(const std::string& path);
    std::size_t size() const { return genes_.size(); }
    Gene& gene(std::size_t i) { return genes_[i]; }
    const std::vector<Gene>& genes() const { return genes_; }
    std::vector<Gene>& genes() { return genes_; }

    // The first record of that name, without loading it.
    Gene* lookup(std::string_view name);
    // The record with its sequence and zeroed count arrays, or nullptr.
    Gene* find(std::string_view name);
    void load(Gene& gene);
    void clearCounts();

private:
    std::vector<Gene> genes_;
    std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>> byName_;
    std::unique_ptr<std::FILE, FileCloser> file_;
};

// Gene file lines keep at most this many characters (header text).
constexpr std::size_t kGeneLineLimit = 4999;

// Cuts a line at its last carriage return.
std::string_view cutAtLastCr(std::string_view line);

}  // namespace breakfit
