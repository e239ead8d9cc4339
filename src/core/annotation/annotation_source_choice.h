#pragma once
// The NetAffx source an installation names with "NetAffxSource=": a folder,
// or an https:// address (plain http:// only on this computer's loopback
// interface when a password goes with it).

#include <memory>
#include <optional>
#include <string>

#include "annotation/http_annotation_source.h"

namespace korvan {

inline constexpr const char* kNoNetAffxSource =
    "No NetAffx source is configured. Set NetAffxSource= in Korvan.ini to a folder that mirrors "
    "the NetAffx files or to an https:// address.";
inline constexpr const char* kPasswordNeedsHttps =
    "The password is not sent over plain http:// to another computer. Set NetAffxSource= in "
    "Korvan.ini to an https:// address.";

// Why the account cannot go to the source, checked before anything is sent;
// nothing when it can.
std::optional<std::string> CheckAccountTransport(const std::string& sourceSetting,
                                                 const std::string& password);

// Why files cannot be downloaded into the folder: an empty one would put
// them at the root of the file system. Nothing when they can.
std::optional<std::string> CheckDownloadFolder(const std::string& downloadFolder);

struct AnnotationSourceChoice {
  std::unique_ptr<AnnotationSource> source;  // null when refused
  std::string error;
};

AnnotationSourceChoice MakeAnnotationSource(const std::string& sourceSetting,
                                            const std::string& downloadFolder,
                                            AnnotationAccount account);

}  // namespace korvan
