// Gene records of the RNA FASTA file and their name index. Sequences are
// loaded lazily: only genes that reads name are ever read in full.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text.hpp"

namespace breakfit {

struct FitValue {
    float y = 0.0f;     // molecule count entering at the position
    double score = 0.0;
    int bestSet1 = 0;   // best weight set of block 1
    int bestSet2 = 0;   // best weight set of block 2
};

// Equality of n bytes; names are short, and a library call per read would
// cost more than comparing them word by word here.
inline bool sameBytes(const char* a, const char* b, std::size_t n)
{
    for (; n >= 8; a += 8, b += 8, n -= 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) return false;
    }
    for (; n > 0; ++a, ++b, --n)
        if (*a != *b) return false;
    return true;
}

// The counting fields come first and fill one cache line: counting a read
// touches only that line of its gene.
struct alignas(64) Gene {
    std::vector<float> forwardCounts;  // L+1 entries once loaded
    std::vector<float> reverseCounts;
    long long forwardTotal = 0;
    long long reverseTotal = 0;
    std::string name;
    std::string sequence;
    std::uint64_t filePosition = 0;  // of the header line
    std::uint64_t fileEnd = 0;       // of the record: the next header, or the file's end
    bool loaded = false;
    double normalisedTotal[2] = {0.0, 0.0};
    // Per position: m, second and third model value. Empty until analysed.
    std::vector<float> model[3];
    std::vector<FitValue> fit;

    int length() const { return static_cast<int>(sequence.size()); }
    std::vector<float>& counts(int direction) { return direction == 0 ? forwardCounts : reverseCounts; }
    long long total(int direction) const { return direction == 0 ? forwardTotal : reverseTotal; }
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
    // Its position in the list, or npos. Changes nothing, so threads may call
    // it at the same time.
    std::size_t indexOf(std::string_view name) const
    {
        const Slot* slot = findSlot(name);
        return slot ? slot->gene - 1 : npos;
    }
    // The same, trying the caller's last answer first (`hint`, 0 at first):
    // reads of one gene often come in a row.
    std::size_t indexOf(std::string_view name, std::uint32_t& hint) const
    {
        if (hint != 0 && sameName(slots_[hint - 1], name)) return slots_[hint - 1].gene - 1;
        const Slot* slot = findSlot(name);
        if (!slot) return npos;
        hint = static_cast<std::uint32_t>(slot - slots_.data()) + 1;
        return slot->gene - 1;
    }
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // The sequence length of a gene of this index once load has loaded it
    // (its count arrays hold one entry more), else -1.
    long long countedLength(const Gene* gene) const { return lengths_[static_cast<std::size_t>(gene - genes_.data())]; }
    void load(Gene& gene);
    // The sequence alone (and the length countedLength reports); the caller
    // sizes the count arrays to length + 1 before anything else reads them.
    // Counting on several threads loads genes under a lock and defers the
    // arrays: their first touch (page faults, costly here) then happens on
    // every thread, outside the lock.
    void loadSequence(Gene& gene);
    void clearCounts();

private:
    void buildNameTable();

    std::vector<Gene> genes_;
    // Open addressing over a power-of-two table. Each slot holds a gene index
    // + 1 (0 = empty), the upper half of its name hash and where its name
    // lies in names_: a probe then touches a few compact, cache-resident
    // arrays instead of the scattered gene records.
    struct Slot {
        std::uint32_t gene = 0;
        std::uint32_t hash = 0;
        std::uint32_t nameStart = 0;
        std::uint32_t nameLength = 0;
    };
    bool sameName(const Slot& slot, std::string_view name) const
    {
        return slot.nameLength == name.size() && sameBytes(names_.data() + slot.nameStart, name.data(), name.size());
    }
    const Slot* findSlot(std::string_view name) const;

    std::vector<Slot> slots_;
    std::uint64_t mask_ = 0;
    std::string names_;
    std::vector<long long> lengths_;  // per gene; -1 until loaded
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::string record_;  // raw text of the record being loaded
};

// Gene file lines keep at most this many characters (header text).
constexpr std::size_t kGeneLineLimit = 4999;

// Cuts a line at its last carriage return.
std::string_view cutAtLastCr(std::string_view line);

}  // namespace breakfit
