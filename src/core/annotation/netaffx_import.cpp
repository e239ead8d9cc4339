/*
 * Connects an annotation source to the platform's windows: it lists the catalogue, filters rows by
 * annotation type, and downloads chosen rows one at a time, summing up the results in one message.
 * Each transfer gets its own monitor from the platform, released before any message is shown. Rows
 * point back into the full annotation list by index, so DownloadRows must be given the same list
 * the rows were made from.
 */
#include "annotation/netaffx_import.h"

#include "paths/paths.h"
#include "platform.h"
#include "text/text.h"

namespace korvan {

std::vector<AnnotationInfo> ListAnnotations(AnnotationSource& source, Platform& platform) {
  AnnotationListing listing;
  {
    const auto monitor = platform.WatchTransfer("Reading the NetAffx catalogue");
    listing = source.List(monitor.get());
  }
  if (listing.error) platform.message(*listing.error);
  // After an error, whatever annotations the listing holds, possibly none, are still returned.
  return std::move(listing.annotations);
}

std::vector<AnnotationRow> RowsOfTypes(const std::vector<AnnotationInfo>& annotations,
                                       const std::vector<std::string>& requestedTypes) {
  std::vector<AnnotationRow> rows;
  for (std::size_t i = 0; i < annotations.size(); ++i) {
    const AnnotationInfo& annotation = annotations[i];
    bool requested = false;
    for (const std::string& type : requestedTypes) {
      // "*" takes every annotation; other types match case-insensitively, and an annotation gives
      // one row even when several requested types match it.
      if (type == "*" || EqualsNoCase(type, annotation.annotationType)) {
        requested = true;
        break;
      }
    }
    if (!requested) continue;
    // i is the annotation's place in the unfiltered list, which DownloadRows reads with at().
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
  int retrieved = 0;
  int upToDate = 0;
  int failed = 0;
  std::string lines;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const AnnotationRow& row = chosen[i];
    DownloadOutcome outcome;
    {
      const auto monitor = platform.WatchTransfer("Downloading " + row.name);
      // at() throws when a row's index lies beyond the list given here.
      outcome = source.Download(annotations.at(row.index), monitor.get());
    }
    // A cancel is counted as a failure with a reason line, whatever status the outcome carries.
    if (outcome.cancelled) outcome.error = kDownloadCancelled;
    if (outcome.error.empty() && outcome.status == kDownloadRetrieved) {
      ++retrieved;
      lines += kRetrievedAnnotation + row.name + "\n";
    } else if (outcome.error.empty() && outcome.status == kDownloadUpToDate) {
      ++upToDate;
      lines += kAnnotationUpToDate + row.name + "\n";
    } else {
      ++failed;
      // A failure with a known reason says it on a line of its own.
      lines += kFailedToRetrieve + row.name + "\n";
      if (!outcome.error.empty()) lines += kReasonIndent + outcome.error + "\n";
    }
    if (outcome.cancelled) {
      // The rows after this one are not tried: cancelling the second of five leaves three.
      const auto left = static_cast<int>(chosen.size() - i - 1);
      if (left > 0) lines += Sprintf(kNotTriedAfterCancel, left);
      break;
    }
  }
  if (!lines.empty()) lines.pop_back();  // the last line's end
  const std::string summary = Sprintf(kDownloadSummary, retrieved, upToDate, failed,
                                      source.downloadFolder().c_str()) +
                              "\n\n" + lines;
  // One failure makes the whole summary an error, even when other rows were retrieved.
  if (failed > 0) {
    platform.error(summary);
  } else {
    platform.message(summary);
  }
}

}  // namespace korvan
