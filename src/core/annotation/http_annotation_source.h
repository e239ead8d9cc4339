#pragma once
// A NetAffx source on a web server: the catalogue and the files under one
// base address, fetched with the account as HTTP basic authentication.
// Certificates are checked as libcurl checks them by default; redirects are
// not followed, so the account goes to no other address.

#include <string>

#include "annotation/annotation_source.h"

namespace korvan {

struct AnnotationAccount {
  std::string identifier;
  std::string password;
};

class HttpAnnotationSource : public AnnotationSource {
 public:
  HttpAnnotationSource(std::string baseAddress, AnnotationAccount account,
                       std::string downloadFolder);

  AnnotationListing List(TransferMonitor* monitor) override;
  DownloadOutcome Download(const AnnotationInfo& annotation, TransferMonitor* monitor) override;

 private:
  std::string base_;  // ends with '/'
  AnnotationAccount account_;
  std::string downloadFolder_;
};

}  // namespace korvan
