#pragma once
// Writes CEL files in any of the three layouts the reader takes, from the
// published descriptions: for tests and the demo dataset. The cell vectors
// must hold cols x rows values each.

#include <string>

#include "formats/cel.h"

namespace korvan::formats {

// With an empty header, versions 3 and 4 get one made from the dimensions,
// the algorithm and its parameters.
std::string CelBytes(const CelFile& cel, CelFormat format);
void WriteCel(const std::string& path, const CelFile& cel, CelFormat format);

}  // namespace korvan::formats
