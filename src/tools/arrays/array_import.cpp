// array_import ARGUMENT_FILE: an array dataset (BPMAP libraries, a CEL file
// per sample and library) as normalised probe signals: CELNAME.bar per CEL
// file in the working directory and, for the single outputs, TITLE.bar (a
// value column per sample) or TITLE.txt there too. The argument file is the
// one the workbench writes; docs/tools-array-import.md gives each line's
// effect and the order of the steps.

#include <filesystem>
#include <memory>
#include <set>

#include "arrays/array_import_tools.h"
#include "arrays/import_arguments.h"
#include "arrays/import_library.h"
#include "arrays/import_outputs.h"
#include "arrays/import_signal.h"
#include "formats/format_error.h"
#include "output_file.h"

namespace korvan::tools {

namespace {

constexpr const char* kPmOnlyNote = ": PM-only sequences keep their PM intensity (no MM to subtract)";

// Runs before any file is read or written, because two samples naming one CEL file would both
// write the same CELNAME.bar path.
void CheckArraysAppearOnce(const ImportArguments& a, const std::string& path) {
  std::set<std::string> seen;
  for (const auto& sample : a.samples) {
    for (const auto& array : sample.arrays) {
      if (!seen.insert(array).second) {
        throw formats::FormatError(path, 0, "the CEL file " + array + " appears twice: its BAR file would be written twice");
      }
    }
  }
}

void Run(const ParsedOptions& options) {
  const std::string& argumentFile = options.operands()[0];
  const ImportArguments a = ReadImportArguments(argumentFile);
  CheckArraysAppearOnce(a, argumentFile);

  std::vector<std::unique_ptr<OutputFile>> outputs;
  std::vector<LibrarySignal> signals;
  std::size_t probes = 0, missing = 0;
  for (std::size_t l = 0; l < a.libraries.size(); ++l) {
    // Libraries are handled one at a time. Each sample's arrays are indexed by library, so
    // sample.arrays[l] is that sample's CEL file for library l.
    const ImportLibrary library = ReadImportLibrary(a.BpmapPath(a.libraries[l]));
    if (a.intensity == ProbeIntensity::PmMinusMm && library.pmOnlySequences > 0) Say(a.libraries[l] + kPmOnlyNote);
    std::vector<std::vector<double>> columns;
    for (const auto& sample : a.samples) {
      // Columns are pushed in a.samples order, which is the index s that WriteArrayBar uses below.
      columns.push_back(LibraryCellValues(library, a.CelPath(sample.arrays[l]), a.removeMasked, a.removeOutliers));
    }
    LibrarySignal signal = ComputeLibrarySignal(library, std::move(columns), a);
    probes += signal.probes;
    missing += signal.missing;
    for (std::size_t s = 0; s < a.samples.size(); ++s) {
      // Every output stays open in OUTPUTS until CommitAll, so the BARs of earlier libraries are
      // not committed before the later ones are read.
      auto& output = *outputs.emplace_back(std::make_unique<OutputFile>(a.workingFolder + a.samples[s].arrays[l] + ".bar"));
      WriteArrayBar(output.writer(), signal, s);
    }
    // Only the combined outputs need each library's signal after its BARs are written, so only
    // they keep it.
    if (a.output != ImportOutput::BarPerArray) signals.push_back(std::move(signal));
  }
  if (a.output != ImportOutput::BarPerArray) {
    const CombinedSignal combined = CombineLibraries(signals);
    if (a.output == ImportOutput::SingleBar) {
      WriteCombinedBar(outputs.emplace_back(std::make_unique<OutputFile>(a.workingFolder + a.title + ".bar"))->writer(),
                       combined);
    } else {
      std::vector<std::string> aliases;
      for (const auto& sample : a.samples) aliases.push_back(sample.alias);
      WriteCombinedText(outputs.emplace_back(std::make_unique<OutputFile>(a.workingFolder + a.title + ".txt"))->writer(),
                        combined, aliases);
    }
  }
  std::vector<OutputFile*> all;
  for (auto& output : outputs) all.push_back(output.get());
  // Nothing is committed until every per-array and combined file has been written.
  CommitAll(all);
  // Probes missing in some array are counted in the total but left out of the written count.
  Say(std::to_string(a.samples.size()) + " samples x " + std::to_string(a.libraries.size()) + " libraries: " +
      std::to_string(probes - missing) + " of " + std::to_string(probes) + " probes written (" +
      std::to_string(missing) + " missing in some array left out)");
}

}  // namespace

Tool ArrayImportTool() {
  return {"array_import", "CEL + BPMAP array dataset -> normalised probe signals, a BAR per CEL file",
          {{}, {"ARGUMENT_FILE"}}, Run};
}

}  // namespace korvan::tools
