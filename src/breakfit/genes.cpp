#include "genes.hpp"

namespace breakfit {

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
    byName_.clear();
    LineReader reader(file_.get());
    std::string_view line;
    bool first = true;
    while (reader.next(line)) {
        // A file that does not start with a header holds no genes.
        if (first && !startsWith(line, ">")) break;
        first = false;
        if (!startsWith(line, ">")) continue;
        std::string_view header = cutAtLastCr(line.substr(0, kGeneLineLimit)).substr(1);
        const std::size_t blank = header.find_first_of(" \t");
        Gene gene;
        gene.name = std::string(header.substr(0, blank));
        gene.filePosition = reader.lineOffset();
        byName_.emplace(gene.name, genes_.size());  // the first of equal names wins
        genes_.push_back(std::move(gene));
    }
    return true;
}

Gene* GeneIndex::lookup(std::string_view name)
{
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &genes_[it->second];
}

Gene* GeneIndex::find(std::string_view name)
{
    Gene* gene = lookup(name);
    if (gene && !gene->loaded) load(*gene);
    return gene;
}

void GeneIndex::load(Gene& gene)
{
    gene.loaded = true;
    gene.sequence.clear();
    if (file_ && std::fseek(file_.get(), static_cast<long>(gene.filePosition), SEEK_SET) == 0) {
        LineReader reader(file_.get(), SIZE_MAX, 1 << 16);
        std::string_view line;
        reader.next(line);  // the header
        while (reader.next(line) && !startsWith(line, ">")) gene.sequence.append(cutAtLastCr(line));
    }
    gene.forwardCounts.assign(gene.sequence.size() + 1, 0.0f);
    gene.reverseCounts.assign(gene.sequence.size() + 1, 0.0f);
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
