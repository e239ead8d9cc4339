#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace korvan {
class CKorvanProject;
}

namespace korvan::cli {

class CliPlatform;

// dataset NAME BPMAP_FOLDER CEL_FOLDER SAMPLES.tsv: builds an Affymetrix
// tiling-array dataset as the wizard does and merges it into the project.
// The libraries are the folder's BPMAP files in name order; each line of
// the table is "alias<TAB>group id<TAB>CEL file..." with the CEL files in
// library order. Returns the exit status.
int DatasetVerb(const std::vector<std::string>& args, CKorvanProject& project,
                CliPlatform& platform, std::ostream& err);

}  // namespace korvan::cli
