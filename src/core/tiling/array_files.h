#pragma once
// The library and array files a dataset can be built from.

#include <string>
#include <vector>

namespace korvan {

// Names of the BPMAP files in the folder ("x.bpmap" or "x.BPMAP", no other
// capitalisation), in name order.
std::vector<std::string> BpmapFilesIn(const std::string& folder);
// The same for CEL files ("x.cel" or "x.CEL").
std::vector<std::string> CelFilesIn(const std::string& folder);

// Inserts the name where it keeps the sorted list sorted; its index.
int InsertSorted(std::vector<std::string>& names, std::string name);

}  // namespace korvan
