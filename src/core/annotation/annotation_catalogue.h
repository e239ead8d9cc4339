#pragma once
// The catalogue of a NetAffx source, "catalog.tsv": one annotation file a
// line, five tab-separated columns (file name, description, annotation
// type, array type, date), then optionally the file's size in bytes and its
// SHA-256 (64 hex digits), either of which may be left empty; further
// columns are ignored. Empty lines and lines starting with '#' are skipped;
// CR LF line ends are accepted.

#include <string>
#include <string_view>

#include "annotation/annotation_source.h"

namespace korvan {

inline constexpr const char* kCatalogueFileName = "catalog.tsv";
inline constexpr const char* kShortCatalogueLine =
    "The NetAffx catalogue has no file name and four columns on line %d.";
inline constexpr const char* kBadCatalogueCheck =
    "The NetAffx catalogue's size (a number of bytes) or SHA-256 (64 hex digits) on line %d "
    "cannot be read.";

AnnotationListing ParseCatalogue(std::string_view text);

// The name a catalogue's file gets in the download folder; nothing when the
// catalogue's name could reach outside the folder it lies in.
std::optional<std::string> PlainFileName(const std::string& catalogueName);

}  // namespace korvan
