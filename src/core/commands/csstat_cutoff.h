#pragma once
// The conservation cut-off of "CS >= top p% of the genome", from the
// statistics file of a conservation score set.

#include <string>

namespace korvan {

class Platform;

// The smallest score k such that the positions scoring below k make up at
// least (100 - p)% of the genome, read from folder + "csstat.txt" (line k
// counts the positions of score k). When the file cannot be read,
// "Couldn't open source file!" with the path is shown and the cut-off is 0.
int CsstatCutoff(const std::string& conservationFolder, double topPercent, Platform& platform);

// A cut-off of 0 is passed as -0.01, so that positions of score 0 count.
double ToolCutoff(double cutoff);

}  // namespace korvan
