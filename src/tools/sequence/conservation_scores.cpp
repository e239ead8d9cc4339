/*
 * Reads a region's per-base conservation bytes from its chromosome's score file by offset. Open
 * descriptors are kept in a map by chromosome name. A chromosome without a file is stored as -1,
 * so it is reported only while it stays in the map.
 */
#include "sequence/conservation_scores.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "formats/format_error.h"
#include "formats/sequence_folder.h"
#include "tool.h"

namespace korvan::tools {

namespace {

constexpr const char* kScoreExtension = ".cs";
constexpr std::size_t kOpenFiles = 64;

}  // namespace

ConservationScores::~ConservationScores() {
  for (const auto& [name, fd] : files_) {
    if (fd >= 0) ::close(fd);
  }
}

int ConservationScores::Open(std::string_view chr) {
  if (const auto found = files_.find(chr); found != files_.end()) return found->second;
  // A full cache is emptied whole, closing every descriptor, and later requests reopen their
  // files. A missing file is then reported again.
  if (files_.size() == kOpenFiles) {
    for (const auto& [name, fd] : files_) {
      if (fd >= 0) ::close(fd);
    }
    files_.clear();
  }
  const std::string path = formats::InFolder(folder_, std::string(chr) + kScoreExtension);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // Only a missing file is allowed; any other open error stops the tool.
  if (fd < 0 && errno != ENOENT) throw formats::FormatError(path, 0, formats::WithSystemReason("cannot open the file", errno));
  if (fd < 0) Say("no conservation scores for " + std::string(chr) + " (" + path + ")");
  files_.emplace(std::string(chr), fd);
  return fd;
}

void ConservationScores::Read(std::string_view chr, std::int64_t start, std::int64_t length, std::string& out) {
  // Filling first means a missing file or a read that ends early leaves the rest as kNoScore.
  out.assign(static_cast<std::size_t>(length), static_cast<char>(kNoScore));
  const int fd = Open(chr);
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::pread(fd, out.data() + done, out.size() - done,
                                static_cast<off_t>(start) + static_cast<off_t>(done));
    // An interrupted call is retried; a partial read advances done and continues from the next
    // offset.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      throw formats::FormatError(formats::InFolder(folder_, std::string(chr) + kScoreExtension), 0,
                                 formats::WithSystemReason("cannot read the file", errno));
    }
    if (got == 0) return;  // the rest has no score
    done += static_cast<std::size_t>(got);
  }
}

}  // namespace korvan::tools
