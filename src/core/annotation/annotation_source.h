#pragma once
// Where the array vendor's annotation files come from: a source lists the
// files it offers and downloads one of them into the download folder. It
// takes the place of the vendor's annotation component; the installation
// setting "NetAffxSource=" chooses a mirror folder or a web address.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvan {

class TransferMonitor;

inline constexpr const char* kNoDownloadFolder =
    "Choose the folder to download into (\"Download To:\").";

// One annotation file as the catalogue describes it.
struct AnnotationInfo {
  std::string filePath;  // as the catalogue names it
  std::string description;
  std::string annotationType;  // "bpmap", ...
  std::string arrayType;
  std::string date;
  // What the downloaded file must be, when the catalogue says.
  std::optional<std::uint64_t> size;  // in bytes
  std::string sha256;                 // 64 lower-case hex digits; empty: not given
};

struct AnnotationListing {
  std::vector<AnnotationInfo> annotations;  // indexed from 0
  std::optional<std::string> error;         // why the list could not be read
};

// The results a download reports, as the vendor's component numbered them.
enum DownloadStatus : int { kDownloadFailed = 0, kDownloadRetrieved = 1, kDownloadUpToDate = 2 };

struct DownloadOutcome {
  int status = kDownloadFailed;
  std::string error;       // why it failed, for the person; may be empty
  bool cancelled = false;  // the person stopped it
};

class AnnotationSource {
 public:
  virtual ~AnnotationSource() = default;
  // The monitor may be null; it may stop the transfer.
  virtual AnnotationListing List(TransferMonitor* monitor) = 0;
  // Puts the file into the download folder, complete or not at all.
  virtual DownloadOutcome Download(const AnnotationInfo& annotation, TransferMonitor* monitor) = 0;
  virtual const std::string& downloadFolder() const = 0;
};

}  // namespace korvan
