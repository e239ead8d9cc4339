#pragma once
// A file arriving in a folder: written to a temporary file beside its
// final place and moved there only when complete, so a failed or stopped
// download never leaves a partial file under the real name.

#include <cstdio>
#include <string>
#include <string_view>

#include "annotation/annotation_source.h"
#include "fileio/sha256.h"

namespace korvan {

inline constexpr const char* kSizeDiffers =
    "%s arrived with %llu bytes where the catalogue gives %llu: it is incomplete or not the file "
    "listed.";
inline constexpr const char* kSha256Differs =
    "%s arrived with another SHA-256 than the catalogue gives: it is damaged or not the file "
    "listed.";

class StagedFile {
 public:
  // The file the catalogue names, in the folder: refuses an empty folder
  // and a name that could reach outside it, creates the folder when it is missing and opens the
  // temporary file; see ok() and error().
  StagedFile(const std::string& folder, const std::string& catalogueName);
  // Removes the temporary file unless it was put in place.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& name() const { return name_; }

  bool Write(std::string_view bytes);
  std::uint64_t written() const { return written_; }
  // Puts the file in place if it has the size and SHA-256 the catalogue
  // gives for it (those it gives): retrieved, or up to date when a file with
  // the same bytes is already there (which then stays untouched).
  DownloadOutcome Commit(const AnnotationInfo& expected);

 private:
  void Discard();

  std::string name_;
  std::string finalPath_;
  std::string temporaryPath_;
  std::FILE* file_ = nullptr;
  std::uint64_t written_ = 0;
  Sha256 digest_;
  std::string error_;
};

}  // namespace korvan
