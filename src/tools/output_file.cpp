/*
 * Writes each output to a hidden temporary file beside its final path, named ".NAME.XXXXXX" in the
 * same folder, and renames it onto the path only on commit. Every live temporary name is also
 * copied into a fixed table of atomic slots that the signal handler walks to unlink files, after
 * which it re-raises the signal with its default action. The destructor removes an uncommitted
 * temporary and frees its slot. CommitAll closes every writer before renaming any, and appending
 * works by first copying the existing final file into the temporary.
 */
#include "output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "formats/format_error.h"

namespace korvan::tools {

namespace {

// The temporary files alive, for the signal handler: fixed slots of copied
// names, so the handler only loads pointers and calls unlink.
constexpr std::size_t kSlots = 256;
std::array<std::atomic<char*>, kSlots> gTemporaries{};

// Claims the first empty slot by compare-exchange, so two outputs created at once never share a
// slot; it returns -1 once all 256 slots are taken.
int Remember(const std::string& path) {
  char* copy = strdup(path.c_str());
  for (std::size_t i = 0; i < kSlots; ++i) {
    char* empty = nullptr;
    if (gTemporaries[i].compare_exchange_strong(empty, copy)) return static_cast<int>(i);
  }
  std::free(copy);
  return -1;  // more outputs than slots: a cancel may leave this one behind
}

void Forget(int slot) {
  // The slot is cleared before its copy is freed, so once the exchange is done the handler finds
  // null rather than the name being freed.
  if (slot >= 0) std::free(gTemporaries[static_cast<std::size_t>(slot)].exchange(nullptr));
}

// After unlinking, the handler restores the default action and raises the signal again, so the
// process ends with that signal's status.
void OnCancel(int signal) {
  for (auto& slot : gTemporaries) {
    if (char* path = slot.load()) ::unlink(path);
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  // Keeps the trailing slash, or gives "" when there is none: "out/x.txt" yields "out/" and
  // "x.txt", and the pattern "out/.x.txt.XXXXXX".
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t NewFileMode() {
  // The umask can be read only by setting it, so it is set to 0 and put back at once; with umask
  // 022 the file gets 0644 instead of mkstemp's 0600.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void CopyInto(const std::string& from, formats::FileWriter& to) {
  const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // When appending and the path does not exist yet, the output simply starts empty.
    if (errno == ENOENT) return;  // nothing to append to yet
    throw formats::FormatError(from, 0, formats::WithSystemReason("cannot read the file", errno));
  }
  char chunk[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // errno is saved before close() can change it.
      const int error = errno;
      ::close(fd);
      if (got < 0) throw formats::FormatError(from, 0, formats::WithSystemReason("cannot read the file", error));
      return;
    }
    to.Write(std::string_view(chunk, static_cast<std::size_t>(got)));
  }
}

}  // namespace

OutputFile::OutputFile(std::string path, bool append) : path_(std::move(path)) {
  // A path ending in '/' names a folder, not a file.
  if (path_.empty() || path_.back() == '/') throw formats::FormatError(path_, 0, "an output needs a file name");
  std::string pattern = FolderOf(path_) + "." + FileNameOf(path_) + ".XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    throw formats::FormatError(path_, 0, formats::WithSystemReason("cannot write into the output's folder", errno));
  }
  temporary_ = pattern;
  slot_ = Remember(temporary_);
  writer_ = std::make_unique<formats::FileWriter>(fd, path_);
  ::fchmod(fd, NewFileMode());
  // The old content is copied into the temporary file, so the file at the path stays untouched
  // until the rename.
  if (append) CopyInto(path_, *writer_);
}

OutputFile::~OutputFile() {
  writer_.reset();
  // An output that was never renamed, including one whose rename failed, has its temporary file
  // removed here.
  if (!committed_) ::unlink(temporary_.c_str());
  Forget(slot_);
}

void OutputFile::Close() {
  if (closed_) return;
  closed_ = true;
  writer_->Close();
}

void OutputFile::Rename() {
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    throw formats::FormatError(path_, 0, formats::WithSystemReason("cannot put the output in place", errno));
  }
  committed_ = true;
}

void OutputFile::Commit() { CommitAll({this}); }

void CommitAll(std::span<OutputFile* const> outputs) {
  // Errors that surface while closing happen before any rename, so a failed close leaves none of
  // the outputs in place.
  for (auto* output : outputs) output->Close();
  for (auto* output : outputs) output->Rename();
}

void CommitAll(std::initializer_list<OutputFile*> outputs) {
  CommitAll(std::span<OutputFile* const>(outputs.begin(), outputs.size()));
}

void RemoveOutputsOnCancel() {
  struct sigaction action {};
  action.sa_handler = OnCancel;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace korvan::tools
