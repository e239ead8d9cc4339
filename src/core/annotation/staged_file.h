#pragma once
// A file arriving in a folder: written to a temporary file beside its
// final place and moved there only when complete, so a failed or stopped
// download never leaves a partial file under the real name.

#include <cstdio>
#include <string>
#include <string_view>

#include "annotation/annotation_source.h"

namespace korvan {

class StagedFile {
 public:
  // The file the catalogue names, in the folder: refuses a name that could
  // reach outside it, creates the folder when it is missing and opens the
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
  // Puts the file in place: retrieved, or up to date when a file with the
  // same bytes is already there (which then stays untouched).
  DownloadOutcome Commit();

 private:
  void Discard();

  std::string name_;
  std::string finalPath_;
  std::string temporaryPath_;
  std::FILE* file_ = nullptr;
  std::string error_;
};

}  // namespace korvan
