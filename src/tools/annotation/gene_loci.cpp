/*
 * Builds the locus table from transcripts and writes transcripts as refFlat and BED12 lines.
 * LociOf groups transcripts by gene name, chromosome and strand, widens each group's span and
 * coding part, and merges its exons through Union. It then orders the loci with SortByPlace and
 * renumbers them. Both writers use WriteList for the comma-separated exon columns, with a
 * different offset and trailing comma.
 */
#include "annotation/gene_loci.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "formats/files.h"

namespace korvan::tools {

namespace {

// Writes the exon starts, or the ends when ENDS is set, each less MINUS. refFlat passes 0 with a
// trailing comma; BED12 passes txStart with none.
void WriteList(formats::FileWriter& out, const std::vector<std::pair<std::int64_t, std::int64_t>>& exons, bool ends,
               std::int64_t minus, bool trailingComma) {
  for (std::size_t e = 0; e < exons.size(); ++e) {
    if (e > 0) out.Put(',');
    out.WriteInt((ends ? exons[e].second : exons[e].first) - minus);
  }
  if (trailingComma) out.Put(',');
}

// The union of sorted-or-not exon lists, merged where they overlap or touch.
std::vector<std::pair<std::int64_t, std::int64_t>> Union(std::vector<std::pair<std::int64_t, std::int64_t>> exons) {
  // Sorting by start puts every exon that can join a merged one right after it. Touching half-open
  // exons merge: [10,20) and [20,30) give [10,30), while [10,20) and [21,30) stay apart.
  std::sort(exons.begin(), exons.end());
  std::vector<std::pair<std::int64_t, std::int64_t>> merged;
  for (const auto& exon : exons) {
    if (!merged.empty() && exon.first <= merged.back().second) {
      merged.back().second = std::max(merged.back().second, exon.second);
    } else {
      merged.push_back(exon);
    }
  }
  return merged;
}

}  // namespace

void SortByPlace(std::vector<const Transcript*>& transcripts) {
  // Stable, so loci equal in all four keys keep their input order.
  std::stable_sort(transcripts.begin(), transcripts.end(), [](const Transcript* a, const Transcript* b) {
    return std::tie(a->chr, a->txStart, a->txEnd, a->symbol) < std::tie(b->chr, b->txStart, b->txEnd, b->symbol);
  });
}

std::vector<Transcript> LociOf(const std::vector<Transcript>& transcripts) {
  // Keys are views into the caller's transcripts, which outlive the map; the value is the group's
  // slot in LOCI and EXONS.
  std::map<std::tuple<std::string_view, std::string_view, char>, std::size_t> index;
  std::vector<Transcript> loci;
  std::vector<std::vector<std::pair<std::int64_t, std::int64_t>>> exons;
  for (const auto& t : transcripts) {
    const auto [found, added] = index.try_emplace({t.symbol, t.chr, t.strand}, loci.size());
    if (added) {
      loci.push_back(t);
      // Zeroed so coding() is false. The first coding transcript of the group, this one included,
      // then sets the coding range below instead of widening it from 0.
      loci.back().cdsStart = loci.back().cdsEnd = 0;
      exons.emplace_back();
    }
    Transcript& locus = loci[found->second];
    if (!added) {
      locus.name += "," + t.name;
      locus.txStart = std::min(locus.txStart, t.txStart);
      locus.txEnd = std::max(locus.txEnd, t.txEnd);
    }
    if (t.coding()) {
      const bool first = !locus.coding();
      locus.cdsStart = first ? t.cdsStart : std::min(locus.cdsStart, t.cdsStart);
      locus.cdsEnd = first ? t.cdsEnd : std::max(locus.cdsEnd, t.cdsEnd);
    }
    auto& list = exons[found->second];
    list.insert(list.end(), t.exons.begin(), t.exons.end());
  }
  for (std::size_t l = 0; l < loci.size(); ++l) {
    loci[l].exons = Union(std::move(exons[l]));
    // A group with no coding transcript keeps 0 and 0 until here, then both move to the locus's
    // end.
    if (!loci[l].coding()) loci[l].cdsStart = loci[l].cdsEnd = loci[l].txEnd;
  }
  std::vector<const Transcript*> order;
  for (const auto& locus : loci) order.push_back(&locus);
  SortByPlace(order);
  std::vector<Transcript> sorted;
  sorted.reserve(loci.size());
  for (const Transcript* locus : order) {
    sorted.push_back(*locus);
    // ORDER is renumbered to the sorted place, so ties broken by order follow the locus table's
    // row order.
    sorted.back().order = static_cast<std::uint32_t>(sorted.size() - 1);
  }
  return sorted;
}

void WriteRefFlatLine(formats::FileWriter& out, const Transcript& t) {
  out.Write(t.symbol);
  out.Put('\t');
  out.Write(t.name);
  out.Put('\t');
  out.Write(t.chr);
  out.Put('\t');
  out.Put(t.strand);
  for (const std::int64_t value : {t.txStart, t.txEnd, t.cdsStart, t.cdsEnd, static_cast<std::int64_t>(t.exons.size())}) {
    out.Put('\t');
    out.WriteInt(value);
  }
  out.Put('\t');
  WriteList(out, t.exons, false, 0, true);
  out.Put('\t');
  WriteList(out, t.exons, true, 0, true);
  out.Put('\n');
}

void WriteBed12Line(formats::FileWriter& out, const Transcript& t) {
  out.Write(t.chr);
  out.Put('\t');
  out.WriteInt(t.txStart);
  out.Put('\t');
  out.WriteInt(t.txEnd);
  out.Put('\t');
  out.Write(t.symbol);
  out.Write("\t0\t");
  out.Put(t.strand);
  out.Put('\t');
  // A non-coding transcript gets thickStart and thickEnd both at txStart, an empty thick part.
  out.WriteInt(t.coding() ? t.cdsStart : t.txStart);
  out.Put('\t');
  out.WriteInt(t.coding() ? t.cdsEnd : t.txStart);
  out.Write("\t0\t");
  out.WriteInt(static_cast<std::int64_t>(t.exons.size()));
  out.Put('\t');
  for (std::size_t e = 0; e < t.exons.size(); ++e) {
    if (e > 0) out.Put(',');
    // An exon [1000,1250) has block size 250; with txStart 1000 its start is written below as 0.
    out.WriteInt(t.exons[e].second - t.exons[e].first);
  }
  out.Put('\t');
  WriteList(out, t.exons, false, t.txStart, false);
  out.Put('\n');
}

}  // namespace korvan::tools
