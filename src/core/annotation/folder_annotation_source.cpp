/*
 * Serves the catalogue and files from a local mirror folder. List reads catalog.tsv whole and
 * hands it to ParseCatalogue; Download copies one file in 64 KiB blocks into a StagedFile and lets
 * Commit decide the outcome. The monitor is ignored while listing and asked after every block
 * while copying.
 */
#include "annotation/folder_annotation_source.h"

#include <filesystem>
#include <fstream>

#include "annotation/annotation_catalogue.h"
#include "annotation/staged_file.h"
#include "annotation/transfer_monitor.h"
#include "fileio/atomic_file.h"
#include "paths/paths.h"
#include "text/text.h"

namespace korvan {

FolderAnnotationSource::FolderAnnotationSource(std::string mirrorFolder, std::string downloadFolder)
    : mirrorFolder_(WithTrailingBackslash(mirrorFolder)), downloadFolder_(std::move(downloadFolder)) {}

AnnotationListing FolderAnnotationSource::List(TransferMonitor*) {
  std::string text;
  const std::string path = mirrorFolder_ + kCatalogueFileName;
  if (!ReadWholeFile(path, text)) {
    AnnotationListing listing;
    listing.error = Sprintf("Cannot read the NetAffx catalogue %s", path.c_str());
    return listing;
  }
  return ParseCatalogue(text);
}

DownloadOutcome FolderAnnotationSource::Download(const AnnotationInfo& annotation,
                                                 TransferMonitor* monitor) {
  DownloadOutcome outcome;
  StagedFile staged(downloadFolder_, annotation.filePath);
  if (!staged.ok()) {
    outcome.error = staged.error();
    return outcome;
  }
  // The mirror file is looked up by staged.name(), not by the catalogue's path as given.
  const std::string sourcePath = mirrorFolder_ + staged.name();
  std::ifstream in(sourcePath, std::ios::binary);
  if (!in) {
    outcome.error = "Cannot read " + sourcePath;
    return outcome;
  }
  std::error_code unknown;
  const auto size = std::filesystem::file_size(sourcePath, unknown);
  // When the size cannot be read, the monitor is given a total of 0.
  const std::uint64_t total = unknown ? 0 : static_cast<std::uint64_t>(size);
  char buffer[1 << 16];
  std::uint64_t copied = 0;
  // gcount covers the short last block: a 100000-byte file is read as 65536 and then 34464 bytes.
  // The loop also stops once staged is no longer ok.
  while (staged.ok() && in.read(buffer, sizeof buffer).gcount() > 0) {
    staged.Write(std::string_view(buffer, static_cast<std::size_t>(in.gcount())));
    copied += static_cast<std::uint64_t>(in.gcount());
    if (monitor != nullptr && !monitor->Progress(copied, total)) {
      // The copy stops here without Commit.
      outcome.cancelled = true;
      return outcome;
    }
  }
  // A short final read sets eofbit and failbit but not badbit, so only a real read error is
  // reported.
  if (in.bad()) {
    outcome.error = "Cannot read " + sourcePath;
    return outcome;
  }
  return staged.Commit(annotation);
}

}  // namespace korvan
