#pragma once
// Writes BPMAP files (versions 1 to 3) from the published layout, for tests
// and the demo dataset. Versions 1 and 2 cannot mark PM-only sequences and
// write every sequence as PM/MM.

#include <string>

#include "formats/bpmap.h"

namespace korvan::formats {

std::string BpmapBytes(const BpmapFile& bpmap);
void WriteBpmap(const std::string& path, const BpmapFile& bpmap);

}  // namespace korvan::formats
