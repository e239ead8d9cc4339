/*
 * Keeps the settings in an in-memory ini document synced with the file. Each read or write first
 * reloads the file when its modification time or size has changed. A write saves at once unless a
 * Batch is open, in which case the outermost Batch's destructor saves once. While unbound, nothing
 * touches the disk.
 */
#include "project/settings_file.h"

#include <sys/stat.h>

namespace korvan {

ProjectSettingsFile::Stamp ProjectSettingsFile::StampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {info.st_mtim.tv_sec, info.st_mtim.tv_nsec, static_cast<long long>(info.st_size)};
}

void ProjectSettingsFile::Bind(const std::string& path) {
  path_ = path;
  document_ = IniDocument();
  loaded_ = false;
}

void ProjectSettingsFile::Refresh() {
  // Unsaved values of a batch must not be replaced by the file's.
  if (!isBound() || pendingSave_) return;
  const Stamp stamp = StampOf(path_);
  // The stamp compares mtime to the nanosecond plus the size; a file missing at both checks
  // compares equal (all -1), so it is not reloaded.
  if (loaded_ && stamp == stamp_) return;
  loaded_ = true;
  stamp_ = stamp;
  auto loaded = IniDocument::Load(path_);
  document_ = loaded ? std::move(*loaded) : IniDocument();
}

std::optional<std::string> ProjectSettingsFile::Read(std::string_view section,
                                                     std::string_view key) {
  Refresh();
  return document_.Value(section, key, kMaxValueLength);
}

void ProjectSettingsFile::Write(std::string_view section, std::string_view key,
                                std::string_view value) {
  Refresh();
  document_.Set(section, key, value);
  if (batchDepth_ > 0) {
    pendingSave_ = true;
    return;
  }
  Save();
}

void ProjectSettingsFile::Save() {
  pendingSave_ = false;
  if (!isBound()) return;
  ++saves_;
  // Taking the stamp from the saved file keeps the next Refresh from reloading what was just
  // written; a failed save leaves the old stamp.
  if (document_.SaveAtomically(path_)) stamp_ = StampOf(path_);
}

ProjectSettingsFile::Batch::~Batch() {
  if (--file_.batchDepth_ == 0 && file_.pendingSave_) file_.Save();
}

}  // namespace korvan
