/*
 * Gathers every tool into one list, built once and kept for the program's life, and finds a tool
 * there by its name. FindTool searches the list AllTools returns, so the list's order also decides
 * which tool a repeated name yields.
 */
#include "registry.h"

#include "annotation/annotation_tools.h"
#include "arrays/array_import_tools.h"
#include "arrays/array_peaks_tools.h"
#include "arrays/array_tools.h"
#include "conservation/conservation_tools.h"
#include "conversion/conversion_tools.h"
#include "discovery/module_tools.h"
#include "discovery/discovery_tools.h"
#include "motif/motif_tools.h"
#include "peaks/peak_tools.h"
#include "reads/reads_tools.h"
#include "regions/region_tools.h"
#include "sequence/sequence_tools.h"
#include "sorting/sorting_tools.h"

namespace korvan::tools {

const std::vector<Tool>& AllTools() {
  // A function-local static is built on the first call, in a thread-safe way the language
  // guarantees, and every later call returns the same vector. That keeps the pointers FindTool
  // hands out valid until the program ends.
  static const std::vector<Tool> tools = {
      SignalBinToTxtTool(), RegionsFromBedTool(), RegionsToBedTool(),   FastaHardMaskTool(),
      ReadsFromSamTool(),   ReadsFromElandTool(), ReadsFromIlluminaTool(),
      TilingSortTool(),     AlignmentSortTool(),  ExtendRegionsTool(),    RegionOverlapTool(),
      SequenceDatabaseBuildTool(), SequenceFetchTool(), SequenceFetchScoresTool(),
      ReadsToSignalTool(),  ReadsShiftSignalTool(),
      ReadsWindowStatsTool(), ReadsWindowStats2sTool(), ReadsPeaksTool(), ReadsPeaks2sTool(),
      AnnotationImportTool(), NearestGeneTool(), NeighborGenesTool(), LocationSummaryTool(), MatchedControlTool(),
      ConservationImportTool(), ConservationSummaryTool(),
      MatrixGenomeMappingTool(), WordGenomeMappingTool(), MatrixFastaMappingTool(), WordFastaMappingTool(),
      MatrixCurveTool(), WordCurveTool(), MatrixLevelsTool(), WordLevelsTool(), SiteClustersTool(),
      FlankConservationTool(), RegionStatsTool(), MarkovBackgroundTool(),
      TextQuantileTool(), TextToSignalTool(), RegionSignalTool(),
      ArrayPeaksTool(),
      ArrayImportTool(),
      ModuleScanTool(), ModuleDiscoveryTool(),
      GibbsDiscoverTool(),
  };
  return tools;
}

const Tool* FindTool(std::string_view name) {
  for (const auto& tool : AllTools()) {
    // A linear search by exact name; if two tools shared a name, the one earlier in the list would
    // always be found.
    if (tool.name == name) return &tool;
  }
  return nullptr;
}

}  // namespace korvan::tools
