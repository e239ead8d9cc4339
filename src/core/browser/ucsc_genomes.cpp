/*
 * Holds the fixed list of UCSC genome queries as a function-local constexpr array and returns it
 * by reference. The reference stays valid for the whole run, and an index into it matches the
 * dialog's list position. The header fixes the count at 37. One entry too many fails to compile,
 * while one too few would leave an empty view at the end.
 */
#include "browser/ucsc_genomes.h"

namespace korvan {

const std::array<std::string_view, kUcscGenomeCount>& UcscGenomes() {
  // UCSC's own identifiers written as URL query text, "+" for a blank.
  static constexpr std::array<std::string_view, kUcscGenomeCount> kGenomes = {
      "org=Human&db=hg18",           "org=Human&db=hg17",
      "org=Human&db=hg16",           "org=Human&db=hg15",
      "org=Mouse&db=mm9",            "org=Mouse&db=mm8",
      "org=Mouse&db=mm7",            "org=Mouse&db=mm6",
      "org=Mouse&db=mm5",            "org=Chimp&db=panTro2",
      "org=Chimp&db=panTro1",        "org=Rhesus&db=rheMac2",
      "org=Dog&db=canFam2",          "org=Dog&db=canFam1",
      "org=Rat&db=rn4",              "org=Rat&db=rn3",
      "org=Rat&db=rn2",              "org=Cat&db=felCat3",
      "org=Horse&db=equCab1",        "org=Cow&db=bosTau3",
      "org=Cow&db=bosTau2",          "org=Cow&db=bosTau1",
      "org=Opossum&db=monDom4",      "org=Opossum&db=monDom1",
      "org=Chicken&db=galGal3",      "org=Chicken&db=galGal2",
      "org=X.+tropicalis&db=xenTro2", "org=X.+tropicalis&db=xenTro1",
      "org=Zebrafish&db=danRer5",    "org=Zebrafish&db=danRer4",
      "org=Zebrafish&db=danRer3",    "org=Zebrafish&db=danRer2",
      "org=Tetraodon&db=tetNig1",    "org=Fugu&db=fr2",
      "org=Fugu&db=fr1",             "org=D.+melanogaster&db=dm3",
      "org=D.+melanogaster&db=dm2",
  };
  // The same array is returned on every call; the entries are never copied.
  return kGenomes;
}

}  // namespace korvan
