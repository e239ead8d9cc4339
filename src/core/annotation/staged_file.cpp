/*
 * Streams a download into a hidden temporary file beside its destination, counting and hashing the
 * bytes as they arrive, and moves it into place only after Commit has checked it against the
 * catalogue. The constructor checks the folder and name and opens the file, Write appends to it,
 * and Commit checks size, then SHA-256, closes the file, compares it with any existing file and
 * renames it. Discard, run by the destructor, removes whatever temporary file is left. An error
 * sticks in error_, so ok() turns false and any later Write or Commit stops at once.
 */
#include "annotation/staged_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "annotation/annotation_catalogue.h"
#include "paths/paths.h"
#include "text/text.h"

namespace korvan {

namespace {

// Compares two files in 64 KiB blocks, and a file that cannot be opened, such as a missing
// destination, counts as different. For two 70000-byte files, a full 65536-byte block is compared
// first, then a 4464-byte block.
bool SameBytes(const std::string& a, const std::string& b) {
  std::ifstream first(a, std::ios::binary);
  std::ifstream second(b, std::ios::binary);
  if (!first || !second) return false;
  char x[65536];
  char y[65536];
  while (true) {
    first.read(x, sizeof x);
    second.read(y, sizeof y);
    if (first.gcount() != second.gcount()) return false;
    if (std::memcmp(x, y, static_cast<std::size_t>(first.gcount())) != 0) return false;
    // A short read sets failbit and ends the loop, so the files match only when both streams ran
    // out on the same equal block.
    if (first.gcount() == 0 || !first || !second) return !first && !second;
  }
}

}  // namespace

StagedFile::StagedFile(const std::string& folder, const std::string& catalogueName) {
  // An empty folder would put the file at the root of the file system.
  if (Trim(folder).empty()) {
    error_ = kNoDownloadFolder;
    return;
  }
  const auto name = PlainFileName(catalogueName);
  if (!name) {
    error_ = "The NetAffx catalogue names a file outside its folder: " + catalogueName;
    return;
  }
  name_ = *name;
  const std::string where = WithTrailingBackslash(folder);
  finalPath_ = where + name_;
  std::error_code ignored;
  // The error is ignored here because a folder that still does not exist makes mkstemp fail below,
  // and that failure is reported.
  std::filesystem::create_directories(folder, ignored);
  // Hidden and without the real name's extension while it is incomplete.
  std::string pattern = where + "." + name_ + ".part-XXXXXX";
  // mkstemp replaces the six X's in place, so pattern then holds the real temporary path.
  const int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) {
    error_ = Sprintf("Cannot create a file in %s: %s", folder.c_str(), std::strerror(errno));
    return;
  }
  temporaryPath_ = pattern;
  // mkstemp keeps the file private; a library file is for everyone to read.
  ::fchmod(descriptor, 0644);
  // temporaryPath_ is already set, so even when fdopen fails, Discard still unlinks the empty
  // file.
  file_ = ::fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    ::close(descriptor);
    error_ = Sprintf("Cannot write %s", temporaryPath_.c_str());
  }
}

StagedFile::~StagedFile() { Discard(); }

void StagedFile::Discard() {
  // Clearing both members lets Discard run again, from the destructor after Commit, without a
  // second fclose or unlink.
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
  temporaryPath_.clear();
}

bool StagedFile::Write(std::string_view bytes) {
  if (!ok()) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    error_ = Sprintf("Cannot write %s: %s", finalPath_.c_str(), std::strerror(errno));
    return false;
  }
  written_ += bytes.size();
  digest_.Update(bytes);
  return true;
}

DownloadOutcome StagedFile::Commit(const AnnotationInfo& expected) {
  DownloadOutcome outcome;
  if (!ok()) {
    outcome.error = error_;
    return outcome;
  }
  // Only the values the catalogue gives are checked: no size skips the size check, and an empty
  // sha256 skips the hash check.
  if (expected.size && *expected.size != written_) {
    outcome.error = Sprintf(kSizeDiffers, name_.c_str(), static_cast<unsigned long long>(written_),
                            static_cast<unsigned long long>(*expected.size));
    return outcome;
  }
  if (!expected.sha256.empty() && digest_.HexDigest() != expected.sha256) {
    outcome.error = Sprintf(kSha256Differs, name_.c_str());
    return outcome;
  }
  // Closed before comparing, so buffered bytes are flushed before SameBytes reads the file and
  // before the rename.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed) {
    outcome.error = Sprintf("Cannot write %s", finalPath_.c_str());
    return outcome;
  }
  if (SameBytes(temporaryPath_, finalPath_)) {
    outcome.status = kDownloadUpToDate;
    return outcome;  // the destructor removes the copy
  }
  // The temporary file sits in the same folder, so rename replaces any existing file at finalPath_
  // in one step.
  if (std::rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0) {
    outcome.error = Sprintf("Cannot put %s in place: %s", finalPath_.c_str(), std::strerror(errno));
    return outcome;
  }
  // Cleared so that the destructor's Discard does not unlink the file that now has its final name.
  temporaryPath_.clear();
  outcome.status = kDownloadRetrieved;
  return outcome;
}

}  // namespace korvan
