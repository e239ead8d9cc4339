#pragma once
// Tracks read by offset from a folder of one file per chromosome, one byte
// per base: conservation scores (NAME.cs) and the genome's bases (NAME.sq).

#include <cstddef>
#include <string>
#include <string_view>

#include "genome_region.h"
#include "svg.h"
#include "track_drawing.h"

namespace track_server {

// A view never reads more than this of a file; a wider one reads a sample
// of this size spread over its pixel columns.
inline constexpr std::size_t kMaxViewBytes = std::size_t{4} << 20;

// The bases are drawn as letters up to this many per 1,000 pixels, else as
// GC content per pixel column.
inline constexpr std::int64_t kMaxLetterBasesPer1000Pixels = 200;

// folder: the conservation folder (or a file in it).
TrackDrawing draw_conservation(std::string_view title, const std::string& folder, const GenomeRegion& region,
                               const PlotFrame& frame = {});

// folder: the genome database's folder (or a file in it), whose
// chrlist.txt and chrlen.txt, when present, give the lengths the .sq files
// must have.
TrackDrawing draw_nucleotides(std::string_view title, const std::string& folder, const GenomeRegion& region,
                              const PlotFrame& frame = {});

}  // namespace track_server
