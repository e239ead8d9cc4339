/*
 * Decides whether a project command is enabled, from what the project holds, and reports the check
 * mark of the two option commands. Commands not listed in a rule are always enabled, and commands
 * other than the two options have no check mark.
 */
#include "commands/command_enabling.h"

#include <algorithm>
#include <initializer_list>

#include "commands/command_ids.h"
#include "project/project.h"

namespace korvan {

namespace {

// Linear search; the lists are short and fixed.
bool In(int id, std::initializer_list<int> ids) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

bool ProjectCommandEnabled(int id, const CKorvanProject& project) {
  using namespace cmd;
  // These commands need at least one item under the genome databases category.
  if (In(id, {ClosestGene, NeighboringGenes, DatabaseConfigurations, ExtendRegions,
              GetConservationSummary, GetLocationSummary, GetSequence, GetMatchedControlRegion,
              SingleConsensusToCod, SingleMatrixToCod, MultipleConsensusEnrichment,
              MultipleMatrixEnrichment, SingleConsensusEnrichment, SingleMatrixEnrichment,
              MotifSiteConservation, OneSampleExploration, TwoSampleExploration})) {
    return !project.categoryAt(category::GenomeDatabases).children.empty();
  }
  // The sequence tools need at least one item under Sequences.
  if (In(id, {MistalScan, GibbsMotifSampler, Mistal})) {
    return !project.categoryAt(category::Sequences).children.empty();
  }
  if (id == QuantileCelBpmap) return !project.AffyDatasets().empty();
  if (id == TilingPeakDetection) return !project.BarDatasets().empty();
  if (id == RetrieveSignal) return !project.AllBarSignals().empty();
  // Export works only on a current item that is marked removable; with no current item it stays
  // disabled.
  if (id == ExportData) {
    return project.currentItem() != nullptr && project.currentItem()->removable != 0;
  }
  // This is also the answer for ids no rule knows.
  return true;
}

std::optional<bool> ProjectCommandChecked(int id, const CKorvanProject& project) {
  // The check marks mirror the project's two option flags directly.
  if (id == cmd::NewlinesInFasta) return project.fastaNewlines;
  if (id == cmd::CopyCommandsToClipboard) return project.outputCommandToClipboard;
  return std::nullopt;
}

}  // namespace korvan
