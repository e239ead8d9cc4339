#include "annotation/netaffx_import.h"

#include "paths/paths.h"
#include "platform.h"

namespace korvan {

std::vector<AnnotationInfo> ListAnnotations(AnnotationSource& source, Platform& platform) {
  AnnotationListing listing;
  {
    const auto monitor = platform.WatchTransfer("Reading the NetAffx catalogue");
    listing = source.List(monitor.get());
  }
  if (listing.error) platform.message(*listing.error);
  return std::move(listing.annotations);
}

std::vector<AnnotationRow> RowsOfTypes(const std::vector<AnnotationInfo>& annotations,
                                       const std::vector<std::string>& requestedTypes) {
  std::vector<AnnotationRow> rows;
  for (std::size_t i = 0; i < annotations.size(); ++i) {
    const AnnotationInfo& annotation = annotations[i];
    bool requested = false;
    for (const std::string& type : requestedTypes) {
      if (type == "*" || type == annotation.annotationType) {
        requested = true;
        break;
      }
    }
    if (!requested) continue;
    rows.push_back({FileNameOf(annotation.filePath), annotation.arrayType,
                    annotation.annotationType, annotation.description, annotation.date, i});
  }
  return rows;
}

void DownloadRows(AnnotationSource& source, const std::vector<AnnotationInfo>& annotations,
                  const std::vector<AnnotationRow>& chosen, Platform& platform) {
  if (chosen.empty()) {
    platform.message(kNoItemsSelected);
    return;
  }
  for (const AnnotationRow& row : chosen) {
    DownloadOutcome outcome;
    {
      const auto monitor = platform.WatchTransfer("Downloading " + row.name);
      outcome = source.Download(annotations.at(row.index), monitor.get());
    }
    if (outcome.cancelled) {
      platform.message(kFailedToRetrieve + row.name);
      return;
    }
    // A failure with a known reason says it on a line of its own.
    if (!outcome.error.empty()) {
      platform.message(kFailedToRetrieve + row.name + "\n" + outcome.error);
      continue;
    }
    switch (outcome.status) {
      case kDownloadRetrieved:
        platform.message(kRetrievedAnnotation + row.name);
        break;
      case kDownloadUpToDate:
        platform.message(kAnnotationUpToDate + row.name);
        break;
      default:
        platform.message(kFailedToRetrieve + row.name);
        break;
    }
  }
}

}  // namespace korvan
