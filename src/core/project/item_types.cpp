/*
 * Maps item type codes to and from their upper-case names through a table indexed by code. It also
 * maps types and workspace keywords onto the eight project categories. TypeNameOf and TypeCodeOf
 * undo each other for codes 1 to 45. IsContainerType, FileFilterOf and CategoryOfType decide by
 * code ranges and switches. Category numbers are positions in the category table, which is in
 * caption order and matches the header's category constants.
 */
#include "project/item_types.h"

#include "text/text.h"

namespace korvan {

namespace {

// Indexed by type code.
constexpr std::array<std::string_view, 46> kTypeNames = {
    "",           "ITEMVEC",      "PROJECT",        "BROWSERVEC",        "GENOMEVEC",
    "TILINGVEC",  "MOTIFVEC",     "REGIONVEC",      "SEQUENCEVEC",       "SIGNALVEC",
    "OTHERVEC",   "AFFYTILINGEXP", "BPMAPVEC",      "BPMAP",             "CELEXP",
    "CELVEC",     "CEL",          "BARTILINGEXP",   "BAREXP",            "BARVEC",
    "BAR",        "GENOMEDATABASE", "GENOMESEQVEC", "SQ",                "GENOMEANNOTVEC",
    "REFGENE",    "REFFLAT",      "REFLOCUS",       "GENOMEGENEFILEVEC", "GENEFILE",
    "GENOMECDSVEC", "GENOMECDS",  "GENOMECONSVEC",  "GENOMECONS",        "CS",
    "GENOMEMARKOVBGVEC", "GENOMEMARKOVBG", "BROWSERINI", "COD",           "BED",
    "FASTA",      "MAT",          "MATL",           "CONS",              "CONSL",
    "TXT",
};

// The position of each entry is its category number, so reordering this table renumbers the
// categories.
constexpr std::array<CategoryInfo, kCategoryCount> kCategories = {{
    {"Browser Sessions", types::BROWSERVEC, "browser"},
    {"Genome Databases", types::GENOMEVEC, "genome"},
    {"Genomic Regions (BED, COD)", types::REGIONVEC, "region"},
    {"Motifs (CONS, CONSL, MAT, MATL)", types::MOTIFVEC, "motif"},
    {"Others", types::OTHERVEC, "other"},
    {"Sequences (FASTA)", types::SEQUENCEVEC, "sequence"},
    {"Signals (BAR)", types::SIGNALVEC, "signal"},
    {"Tiling Array Datasets", types::TILINGVEC, "tiling"},
}};

}  // namespace

std::string TypeNameOf(TypeCode code) {
  // Code 0 and anything outside 1 to 45 give NA; for example, 25 gives REFGENE.
  if (code <= 0 || code >= static_cast<TypeCode>(kTypeNames.size())) return "NA";
  return std::string(kTypeNames[static_cast<std::size_t>(code)]);
}

TypeCode TypeCodeOf(std::string_view name) {
  // The name is upper-cased and compared from code 1 on, so index 0 is never matched; for example,
  // refflat gives 26.
  const std::string upper = ToUpper(name);
  for (std::size_t code = 1; code < kTypeNames.size(); ++code) {
    if (kTypeNames[code] == upper) return static_cast<TypeCode>(code);
  }
  return types::NA;
}

bool IsContainerType(TypeCode code) {
  // BPMAP and CEL lie inside the code range below but are not containers, so they are excluded
  // first.
  switch (code) {
    case types::BPMAP:
    case types::CEL:
      return false;
    default:
      break;
  }
  // Codes 1 to 19 cover the project, the category containers and the tiling-dataset parts; the
  // genome database and its sub-list types are named one by one, while entry types such as SQ or
  // REFGENE are not containers.
  return (code >= types::ITEMVEC && code <= types::BARVEC) || code == types::GENOMEDATABASE ||
         code == types::GENOMESEQVEC || code == types::GENOMEANNOTVEC ||
         code == types::GENOMEGENEFILEVEC || code == types::GENOMECDSVEC ||
         code == types::GENOMECONSVEC || code == types::GENOMEMARKOVBGVEC;
}

std::string FileFilterOf(TypeCode code) {
  if (code >= types::BROWSERVEC && code <= types::BPMAP) {
    return "BPMAP (*.bpmap)|*.bpmap|All Files (*.*)|*.*||";
  }
  switch (code) {
    case types::PROJECT: return "Korvan Project (*.kvs)|*.kvs|All Files (*.*)|*.*||";
    case types::CEL: return "CEL (*.cel)|*.cel|All Files (*.*)|*.*||";
    case types::BAR: return "BAR (*.bar)|*.bar|All Files (*.*)|*.*||";
    case types::GENOMEDATABASE: return "Genome Database (*.kvs)|*.kvs|All Files (*.*)|*.*||";
    case types::SQ: return "Sequence File (*.sq)|*.sq|All Files (*.*)|*.*||";
    case types::GENEFILE: return "Gene File (*.genefile)|*.genefile|All Files (*.*)|*.*||";
    case types::CS: return "Conservation Score (*.cs)|*.cs|All Files (*.*)|*.*||";
    case types::BROWSERINI: return "Korvan Browser Session (*.ini)|*.ini|All Files (*.*)|*.*||";
    case types::COD: return "Genomic Region (*.cod)|*.cod|All Files (*.*)|*.*||";
    case types::BED: return "Genomic Region (*.bed)|*.bed|All Files (*.*)|*.*||";
    case types::FASTA: return "Sequence (*.fa)|*.fa|All Files (*.*)|*.*||";
    case types::MAT: return "Motif Matrix (*.mat)|*.mat|All Files (*.*)|*.*||";
    case types::MATL: return "Motif Matrix List (*.matl)|*.matl|All Files (*.*)|*.*||";
    case types::CONS: return "Motif Consensus (*.cons)|*.cons|All Files (*.*)|*.*||";
    case types::CONSL: return "Motif Consensus List (*.consl)|*.consl|All Files (*.*)|*.*||";
    case types::TXT: return "Text File (*.txt|*.txt|All Files (*.*)|*.*||";
    default: return "All Files (*.*)|*.*||";
  }
}

const std::array<CategoryInfo, kCategoryCount>& Categories() { return kCategories; }

// Any type without a case here, including PROJECT, the container codes and genome entry types such
// as REFGENE, falls into Others.
int CategoryOfType(TypeCode code) {
  switch (code) {
    case types::AFFYTILINGEXP:
    case types::BARTILINGEXP:
      return category::TilingArrayDatasets;
    case types::BAR: return category::Signals;
    case types::GENOMEDATABASE: return category::GenomeDatabases;
    case types::BROWSERINI: return category::BrowserSessions;
    case types::COD:
    case types::BED:
      return category::GenomicRegions;
    case types::FASTA: return category::Sequences;
    case types::MAT:
    case types::MATL:
    case types::CONS:
    case types::CONSL:
      return category::Motifs;
    default: return category::Others;
  }
}

int CategoryIndexOfKeyword(std::string_view keyword) {
  for (int i = 0; i < kCategoryCount; ++i) {
    if (kCategories[static_cast<std::size_t>(i)].keyword == keyword) return i;
  }
  return -1;
}

// An exact keyword match wins; an unknown keyword falls back to the category the type implies, so
// BED gives GenomicRegions (2).
int CategoryOfKeyword(std::string_view keyword, TypeCode code) {
  const int index = CategoryIndexOfKeyword(keyword);
  return index >= 0 ? index : CategoryOfType(code);
}

}  // namespace korvan
