#pragma once
// The library and array files a dataset can be built from.

#include <string>
#include <vector>

namespace korvan {

// Names of the BPMAP files in the folder ("x.bpmap" or "x.BPMAP", no other
// capitalisation), sorted by name without regard to case as the project's
// lists are.
std::vector<std::string> BpmapFilesIn(const std::string& folder);
// The same for CEL files ("x.cel" or "x.CEL").
std::vector<std::string> CelFilesIn(const std::string& folder);

// Inserts the name where it keeps a list sorted in that order; its index.
int InsertSorted(std::vector<std::string>& names, std::string name);

}  // namespace korvan
