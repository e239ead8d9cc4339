#pragma once
// Download BPMAP from NetAffx without its windows: which of a source's
// annotations the list shows, and the Download button's run over the
// chosen rows with one summary at the end.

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
inline constexpr const char* kDownloadSummary = "Retrieved: %d, up to date: %d, failed: %d, in %s";
inline constexpr const char* kReasonIndent = "    ";
inline constexpr const char* kDownloadCancelled = "Cancelled.";
inline constexpr const char* kNotTriedAfterCancel = "%d more not downloaded.\n";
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
// requested "*" takes any type, any other matches it in any case, as the
// vendor's catalogues write the same type both ways.
std::vector<AnnotationRow> RowsOfTypes(const std::vector<AnnotationInfo>& annotations,
                                       const std::vector<std::string>& requestedTypes);

// Downloads the chosen rows in order, then says in one message which were
// retrieved, up to date or failed (why, when known) and where they went;
// an error when any failed. A row whose download the person stops ends the
// run.
void DownloadRows(AnnotationSource& source, const std::vector<AnnotationInfo>& annotations,
                  const std::vector<AnnotationRow>& chosen, Platform& platform);

}  // namespace korvan
