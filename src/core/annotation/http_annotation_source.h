#pragma once
// A NetAffx source on a web server: the catalogue and the files under one
// base address, fetched with the account as HTTP basic authentication.
// Certificates are checked as libcurl checks them by default; redirects are
// not followed and plain http:// goes through no proxy, so the account goes
// to no other address. An answer that ends only by the connection closing
// may be cut off: a file is then kept only when the catalogue gives its
// size or SHA-256 and the bytes agree, and a catalogue is not read.

#include <string>

#include "annotation/annotation_source.h"

namespace korvan {

inline constexpr const char* kLengthUnknown =
    "The NetAffx server sent %s without its length, so it may be cut off; the catalogue gives no "
    "size or SHA-256 to check it against.";
inline constexpr const char* kCatalogueLengthUnknown =
    "The NetAffx server sent its catalogue without its length, so it may be cut off; it is not "
    "read.";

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
  const std::string& downloadFolder() const override { return downloadFolder_; }

 private:
  std::string base_;  // ends with '/'
  AnnotationAccount account_;
  std::string downloadFolder_;
};

}  // namespace korvan
