#pragma once
// The project settings file: the saved values of the analysis dialogs and of
// the project's own options, in an ini file beside the workspace file.
//
// A project that was never opened from a workspace file has no settings file
// name yet; its settings are then kept in memory for the project's life, so
// its dialogs still remember their values until the project closes.

#include <optional>
#include <string>
#include <string_view>

#include "ini/ini_document.h"

namespace korvan {

class ProjectSettingsFile {
 public:
  // Values are read through a 1023-character buffer: at most 1022 survive.
  static constexpr std::size_t kMaxValueLength = 1022;

  // Binds to a file; the in-memory values of an unbound project are dropped.
  void Bind(const std::string& path);
  const std::string& path() const { return path_; }
  bool isBound() const { return !path_.empty(); }

  std::optional<std::string> Read(std::string_view section, std::string_view key);
  // A failed write is ignored, as the dialogs expect.
  void Write(std::string_view section, std::string_view key, std::string_view value);

  // While a batch is open, writes stay in memory (reads see them) and reach
  // the file in one save when the outermost batch closes: a dialog's OK
  // stores all its keys with one write.
  class Batch {
   public:
    explicit Batch(ProjectSettingsFile& file) : file_(file) { ++file_.batchDepth_; }
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    ProjectSettingsFile& file_;
  };

  // How often the file was saved, so a caller can see writes were batched.
  int saves() const { return saves_; }

 private:
  void Save();
  // Re-reads the file when it changed on disk since it was last read.
  void Refresh();
  bool loaded_ = false;

  std::string path_;
  IniDocument document_;
  struct Stamp {
    long long seconds = -1, nanoseconds = -1, size = -1;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp StampOf(const std::string& path);
  Stamp stamp_;  // the file as last read or written; all -1 when missing
  int batchDepth_ = 0;
  bool pendingSave_ = false;  // written in a batch, not yet saved
  int saves_ = 0;
};

}  // namespace korvan
