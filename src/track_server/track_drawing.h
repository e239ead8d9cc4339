#pragma once

#include <string>
#include <utility>
#include <vector>

#include "file_reader.h"

namespace track_server {

using FileStamps = std::vector<std::pair<std::string, FileStamp>>;

// One track of a genome view: its panel, and whether it was drawn.
struct TrackDrawing {
  std::string svg;
  std::string not_drawn;  // empty when drawn, else why not (also said in the panel)
  FileStamps files;       // the files read, so that a cached page sees a change
};

}  // namespace track_server
