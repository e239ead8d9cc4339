/*
 * Reads values off a genome database item for the command dialogs: paths under its sequence
 * sub-list, the flagged conservation child, the REFLOCUS annotation to use, and the default
 * annotation's path and type number. Each function only reads the genome; TakeDefaultAnnotation
 * writes its results through its reference arguments and reports a failure as a message instead.
 */
#include "commands/genome_values.h"

namespace korvan {

std::optional<int> AnnotationTypeNumber(TypeCode type) {
  switch (type) {
    case types::REFGENE: return 0;
    case types::REFFLAT: return 1;
    case types::REFLOCUS: return 2;
    default: return std::nullopt;
  }
}

std::string SequenceFolder(const CGenomeDatabaseItem& genome) {
  return genome.subList(CGenomeDatabaseItem::Sequence).filePath;
}

std::string ChromosomeLengthFile(const CGenomeDatabaseItem& genome) {
  // No separator is added, so the result is right only because SequenceFolder ends with one: a
  // folder "seq/" gives "seq/chrlen.txt".
  return SequenceFolder(genome) + "chrlen.txt";
}

const CItem* FlaggedConservation(const CGenomeDatabaseItem& genome) {
  for (const auto& child : genome.subList(CGenomeDatabaseItem::Conservation).children) {
    if (child->defaultFlag != 0) return child.get();
  }
  return nullptr;
}

const CItem* ChosenReflocus(const CGenomeDatabaseItem& genome) {
  const CItem* chosen = nullptr;
  for (const auto& child : genome.subList(CGenomeDatabaseItem::Annotation).children) {
    if (child->type != types::REFLOCUS) continue;
    // A flagged REFLOCUS replaces whatever is held, so the last flagged one wins: with A
    // unflagged, B the default and C current, the result is C; with none flagged it stays A.
    if (chosen == nullptr || child->defaultFlag != 0 || child->currentFlag != 0) chosen = child.get();
  }
  return chosen;
}

const CGenomeDatabaseItem* GenomeOf(const CItem* choice) {
  return dynamic_cast<const CGenomeDatabaseItem*>(choice);
}

std::optional<std::string> TakeDefaultAnnotation(const CGenomeDatabaseItem& genome,
                                                 const char* missingMessage, std::string& path,
                                                 int& typeNumber) {
  const CItem* annotation = genome.DefaultSubItem(CGenomeDatabaseItem::Annotation);
  if (annotation == nullptr) return missingMessage;
  path = annotation->filePath;
  const auto number = AnnotationTypeNumber(annotation->type);
  // On the missing-annotation return, path and typeNumber are left as they were; on this return,
  // path is already written but typeNumber is not.
  if (!number) return "Unrecognized annotation!";
  typeNumber = *number;
  return std::nullopt;
}

std::string ChromosomeListFile(const CGenomeDatabaseItem& genome) {
  return SequenceFolder(genome) + "chrlist.txt";
}

}  // namespace korvan
