#pragma once
// What the genome commands read from the chosen genome database while their
// dialogs validate.

#include <optional>
#include <string>

#include "project/items.h"

namespace korvan {

// REFGENE 0, REFFLAT 1, REFLOCUS 2; nothing for any other type.
std::optional<int> AnnotationTypeNumber(TypeCode type);

// The sequence sub-list's folder, ending with a separator.
std::string SequenceFolder(const CGenomeDatabaseItem& genome);
// The sequence folder followed directly by "chrlen.txt".
std::string ChromosomeLengthFile(const CGenomeDatabaseItem& genome);

// The first child of the conservation sub-list whose default flag is set.
const CItem* FlaggedConservation(const CGenomeDatabaseItem& genome);

// The REFLOCUS annotation to use: the first one, unless a later one is the
// default or the current item.
const CItem* ChosenReflocus(const CGenomeDatabaseItem& genome);

// The genome a form's choice holds, when it is a genome database.
const CGenomeDatabaseItem* GenomeOf(const CItem* choice);

// Takes the genome's default annotation: its path and type number. The
// message when there is none is the dialog's own; a type without a number
// gives "Unrecognized annotation!".
std::optional<std::string> TakeDefaultAnnotation(const CGenomeDatabaseItem& genome,
                                                 const char* missingMessage, std::string& path,
                                                 int& typeNumber);

// The sequence folder followed directly by "chrlist.txt".
std::string ChromosomeListFile(const CGenomeDatabaseItem& genome);

}  // namespace korvan
