/*
 * Indexes a FASTA file of genes: open reads it once, keeping each record's name and byte range,
 * then buildNameTable maps names to positions in genes_ by open addressing. loadSequence later
 * seeks to a record's range and reads only those bytes, and load also sizes the count arrays to
 * the sequence length + 1. lengths_ runs parallel to genes_.
 */
#include "genes.hpp"

#include <algorithm>
#include <cstring>

namespace breakfit {

namespace {
// Word-at-a-time hash with a full final mix: gene names are short, so this
// costs a few multiplications where a byte-wise hash costs one per character,
// and names that differ only in their last characters still spread.
std::uint64_t nameHash(std::string_view s)
{
    // The length seeds the hash and the last partial word is zero-padded, so a name and the same
    // name followed by NUL bytes still hash apart.
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = s.size() * kMul;
    const char* p = s.data();
    std::size_t n = s.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * kMul;
        h ^= h >> 32;
    }
    if (n > 0) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, n);
        h = (h ^ w) * kMul;
    }
    // The final mix spreads high bits into low ones, since a slot is chosen from the low bits and
    // the tag is taken from the high 32.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}
}  // namespace

std::string_view cutAtLastCr(std::string_view line)
{
    const std::size_t cr = line.rfind('\r');
    return cr == std::string_view::npos ? line : line.substr(0, cr);
}

bool GeneIndex::open(const std::string& path)
{
    file_.reset(std::fopen(path.c_str(), "rb"));
    if (!file_) return false;
    genes_.clear();
    LineReader reader(file_.get());
    std::string_view line;
    bool first = true;
    std::uint64_t end = 0;
    while (reader.next(line)) {
        // A file that does not start with a header holds no genes.
        if (first && !startsWith(line, ">")) break;
        first = false;
        // Offset just past this line plus one newline byte; after the loop it closes the last
        // record.
        end = reader.lineOffset() + line.size() + 1;
        if (!startsWith(line, ">")) continue;
        std::string_view header = cutAtLastCr(line.substr(0, kGeneLineLimit)).substr(1);
        const std::size_t blank = header.find(' ');  // a TAB belongs to the name
        // A header ends the previous record at its own offset, so each record's range runs from
        // its header to the next one.
        if (!genes_.empty()) genes_.back().fileEnd = reader.lineOffset();
        Gene gene;
        gene.name = std::string(header.substr(0, blank));
        gene.filePosition = reader.lineOffset();
        genes_.push_back(std::move(gene));
    }
    if (!genes_.empty()) genes_.back().fileEnd = end;
    lengths_.assign(genes_.size(), -1);
    buildNameTable();
    return true;
}

void GeneIndex::buildNameTable()
{
    std::size_t size = 16;
    while (size < 2 * genes_.size()) size *= 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    names_.clear();
    for (std::size_t i = 0; i < genes_.size(); ++i) {
        const std::string& name = genes_[i].name;
        const std::uint64_t h = nameHash(name);
        const auto tag = static_cast<std::uint32_t>(h >> 32);
        for (std::uint64_t s = h & mask_;; s = (s + 1) & mask_) {
            Slot& slot = slots_[s];
            // The gene index is stored + 1 so that 0 marks an empty slot; name bytes go into
            // names_ only here, so a duplicate name adds none.
            if (slot.gene == 0) {
                slot = {static_cast<std::uint32_t>(i + 1), tag, static_cast<std::uint32_t>(names_.size()),
                        static_cast<std::uint32_t>(name.size())};
                names_ += name;
                break;
            }
            if (slot.hash == tag && sameName(slot, name)) break;  // the first of equal names wins
        }
    }
}

const GeneIndex::Slot* GeneIndex::findSlot(std::string_view name) const
{
    if (slots_.empty()) return nullptr;
    const std::uint64_t h = nameHash(name);
    const auto tag = static_cast<std::uint32_t>(h >> 32);
    for (std::uint64_t s = h & mask_;; s = (s + 1) & mask_) {
        const Slot& slot = slots_[s];
        // Names are never removed, so reaching an empty slot means the name is absent.
        if (slot.gene == 0) return nullptr;
        if (slot.hash == tag && sameName(slot, name)) return &slot;
    }
}

Gene* GeneIndex::lookup(std::string_view name)
{
    const Slot* slot = findSlot(name);
    return slot ? &genes_[slot->gene - 1] : nullptr;
}

void GeneIndex::load(Gene& gene)
{
    loadSequence(gene);
    gene.forwardCounts.assign(gene.sequence.size() + 1, 0.0f);
    gene.reverseCounts.assign(gene.sequence.size() + 1, 0.0f);
}

void GeneIndex::loadSequence(Gene& gene)
{
    gene.loaded = true;
    gene.sequence.clear();
    // The record's bytes are known from the index, so one read fetches
    // exactly them.
    record_.clear();
    // A failed seek or an empty range leaves the sequence empty; a short read keeps only the bytes
    // actually read.
    if (file_ && gene.fileEnd > gene.filePosition &&
        std::fseek(file_.get(), static_cast<long>(gene.filePosition), SEEK_SET) == 0) {
        record_.resize(gene.fileEnd - gene.filePosition);
        record_.resize(std::fread(record_.data(), 1, record_.size(), file_.get()));
    }
    std::string_view rest = record_;
    bool header = true;
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        const std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        if (header) {
            header = false;
            continue;
        }
        if (startsWith(line, ">")) break;
        gene.sequence.append(cutAtLastCr(line));
    }
    // Only an element of genes_ updates lengths_; a Gene stored elsewhere is loaded but not
    // recorded.
    if (&gene >= genes_.data() && &gene < genes_.data() + genes_.size())
        lengths_[static_cast<std::size_t>(&gene - genes_.data())] = static_cast<long long>(gene.sequence.size());
}

void GeneIndex::clearCounts()
{
    for (Gene& gene : genes_) {
        std::fill(gene.forwardCounts.begin(), gene.forwardCounts.end(), 0.0f);
        std::fill(gene.reverseCounts.begin(), gene.reverseCounts.end(), 0.0f);
        gene.forwardTotal = gene.reverseTotal = 0;
    }
}

}  // namespace breakfit
