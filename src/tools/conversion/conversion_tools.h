#pragma once
// The format conversion tools, one file each.

#include "tool.h"

namespace korvan::tools {

Tool SignalBinToTxtTool();     // signal_bin2txt
Tool RegionsFromBedTool();     // regconv_frombed
Tool RegionsToBedTool();       // regconv_tobed
Tool FastaHardMaskTool();      // fa_hardmask
Tool ReadsFromSamTool();       // readconv_sam
Tool ReadsFromElandTool();     // readconv_eland
Tool ReadsFromIlluminaTool();  // readconv_illumina

// The -i FILE -o FILE pair every converter takes.
OptionSpec InputOption(const std::string& what);
OptionSpec OutputOption(const std::string& what);

}  // namespace korvan::tools
