#pragma once
// Download BPMAP from NetAffx without its windows: which of a source's
// annotations the list shows, and the Download button's run over the
// chosen rows with one message each.

#include <cstddef>
#include <string>
#include <vector>

#include "annotation/annotation_source.h"

namespace korvan {

class Platform;

inline constexpr const char* kNoItemsSelected = "No items were selected!\n";
inline constexpr const char* kRetrievedAnnotation = "Retrieved annotation: ";
inline constexpr const char* kAnnotationUpToDate = "Annotation file is up to date - no download: ";
inline constexpr const char* kFailedToRetrieve = "Failed to retrieve annotation: ";
// The one type the command asks for.
inline constexpr const char* kBpmapType = "bpmap";

struct AnnotationRow {
  std::string name;  // the file name of the annotation's path
  std::string arrayType;
  std::string annotationType;
  std::string description;
  std::string date;
  std::size_t index = 0;  // in the source's list
};

// The source's list, read with the window's progress; its message is shown
// when it cannot be read.
std::vector<AnnotationInfo> ListAnnotations(AnnotationSource& source, Platform& platform);

// The annotations whose type is requested, in the source's order: a
// requested "*" takes any type, any other must match byte for byte.
std::vector<AnnotationRow> RowsOfTypes(const std::vector<AnnotationInfo>& annotations,
                                       const std::vector<std::string>& requestedTypes);

// Downloads the chosen rows in order, one message each. A row whose
// download the person stops ends the run.
void DownloadRows(AnnotationSource& source, const std::vector<AnnotationInfo>& annotations,
                  const std::vector<AnnotationRow>& chosen, Platform& platform);

}  // namespace korvan
