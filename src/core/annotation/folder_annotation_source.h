#pragma once
// A NetAffx source that is a folder: a mirror of the vendor's files with
// its catalogue beside them. It asks for no account.

#include <string>

#include "annotation/annotation_source.h"

namespace korvan {

class FolderAnnotationSource : public AnnotationSource {
 public:
  FolderAnnotationSource(std::string mirrorFolder, std::string downloadFolder);

  AnnotationListing List(TransferMonitor* monitor) override;
  DownloadOutcome Download(const AnnotationInfo& annotation, TransferMonitor* monitor) override;
  const std::string& downloadFolder() const override { return downloadFolder_; }

 private:
  std::string mirrorFolder_;  // with a final '/'
  std::string downloadFolder_;
};

}  // namespace korvan
