#pragma once
// Item type codes, their names, and the eight fixed categories of a project.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvan {

using TypeCode = std::int32_t;

namespace types {
inline constexpr TypeCode NA = 0;
inline constexpr TypeCode ITEMVEC = 1;
inline constexpr TypeCode PROJECT = 2;
inline constexpr TypeCode BROWSERVEC = 3;
inline constexpr TypeCode GENOMEVEC = 4;
inline constexpr TypeCode TILINGVEC = 5;
inline constexpr TypeCode MOTIFVEC = 6;
inline constexpr TypeCode REGIONVEC = 7;
inline constexpr TypeCode SEQUENCEVEC = 8;
inline constexpr TypeCode SIGNALVEC = 9;
inline constexpr TypeCode OTHERVEC = 10;
inline constexpr TypeCode AFFYTILINGEXP = 11;
inline constexpr TypeCode BPMAPVEC = 12;
inline constexpr TypeCode BPMAP = 13;
inline constexpr TypeCode CELEXP = 14;
inline constexpr TypeCode CELVEC = 15;
inline constexpr TypeCode CEL = 16;
inline constexpr TypeCode BARTILINGEXP = 17;
inline constexpr TypeCode BAREXP = 18;
inline constexpr TypeCode BARVEC = 19;
inline constexpr TypeCode BAR = 20;
inline constexpr TypeCode GENOMEDATABASE = 21;
inline constexpr TypeCode GENOMESEQVEC = 22;
inline constexpr TypeCode SQ = 23;
inline constexpr TypeCode GENOMEANNOTVEC = 24;
inline constexpr TypeCode REFGENE = 25;
inline constexpr TypeCode REFFLAT = 26;
inline constexpr TypeCode REFLOCUS = 27;
inline constexpr TypeCode GENOMEGENEFILEVEC = 28;
inline constexpr TypeCode GENEFILE = 29;
inline constexpr TypeCode GENOMECDSVEC = 30;
inline constexpr TypeCode GENOMECDS = 31;
inline constexpr TypeCode GENOMECONSVEC = 32;
inline constexpr TypeCode GENOMECONS = 33;
inline constexpr TypeCode CS = 34;
inline constexpr TypeCode GENOMEMARKOVBGVEC = 35;
inline constexpr TypeCode GENOMEMARKOVBG = 36;
inline constexpr TypeCode BROWSERINI = 37;
inline constexpr TypeCode COD = 38;
inline constexpr TypeCode BED = 39;
inline constexpr TypeCode FASTA = 40;
inline constexpr TypeCode MAT = 41;
inline constexpr TypeCode MATL = 42;
inline constexpr TypeCode CONS = 43;
inline constexpr TypeCode CONSL = 44;
inline constexpr TypeCode TXT = 45;
}  // namespace types

// Upper-case name of the type; "NA" for a code not in the table.
std::string TypeNameOf(TypeCode code);
// Code of a type name in any case; 0 for a name not in the table.
TypeCode TypeCodeOf(std::string_view name);
bool IsContainerType(TypeCode code);

// File-dialog filter for loading files of a type.
std::string FileFilterOf(TypeCode code);

inline constexpr int kCategoryCount = 8;

namespace category {
inline constexpr int BrowserSessions = 0;
inline constexpr int GenomeDatabases = 1;
inline constexpr int GenomicRegions = 2;
inline constexpr int Motifs = 3;
inline constexpr int Others = 4;
inline constexpr int Sequences = 5;
inline constexpr int Signals = 6;
inline constexpr int TilingArrayDatasets = 7;
}  // namespace category

struct CategoryInfo {
  std::string_view caption;
  TypeCode containerType;
  std::string_view keyword;  // the workspace file's "section" value
};

const std::array<CategoryInfo, kCategoryCount>& Categories();

// Index of the category that holds items of the type.
int CategoryOfType(TypeCode code);
// Index of the category with exactly this keyword, else CategoryOfType.
int CategoryOfKeyword(std::string_view keyword, TypeCode code);
// Index of the category with this keyword, or -1.
int CategoryIndexOfKeyword(std::string_view keyword);

}  // namespace korvan
