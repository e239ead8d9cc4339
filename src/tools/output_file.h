#pragma once
// An output written under a temporary name beside its final path and renamed
// there only when complete: a failed run (an exception unwinds past it) or a
// cancelled one (SIGTERM, SIGINT, SIGHUP) leaves neither a half-written
// output nor a temporary file.
//
//   OutputFile out(path);
//   out.writer().Write(...);
//   out.Commit();              // or CommitAll({&a, &b}) for several outputs

#include <initializer_list>
#include <memory>
#include <span>
#include <string>

#include "formats/files.h"

namespace korvan::tools {

class OutputFile {
 public:
  // Creates the temporary file in PATH's folder; with APPEND it starts as a
  // copy of PATH's present content (when PATH exists). A folder that cannot
  // be written throws FormatError naming PATH.
  explicit OutputFile(std::string path, bool append = false);
  ~OutputFile();  // removes the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  formats::FileWriter& writer() { return *writer_; }
  const std::string& path() const { return path_; }

  // Closes the file and renames it to its path.
  void Commit();

 private:
  friend void CommitAll(std::span<OutputFile* const> outputs);
  void Close();
  void Rename();

  std::string path_;
  std::string temporary_;
  int slot_ = -1;  // in the list the cancel handler clears
  std::unique_ptr<formats::FileWriter> writer_;
  bool closed_ = false, committed_ = false;
};

// Closes every output first, then renames each: a failure while writing
// any of them leaves none in place.
void CommitAll(std::span<OutputFile* const> outputs);
void CommitAll(std::initializer_list<OutputFile*> outputs);

// Makes SIGTERM, SIGINT and SIGHUP remove the temporary files of every
// OutputFile alive, then end the program as the signal would.
void RemoveOutputsOnCancel();

}  // namespace korvan::tools
