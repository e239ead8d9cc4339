#pragma once
// What the read-window explorations and the peak detections share: the BAR
// inputs, the peak parameters, the export folder and title, the browser
// session written before a run and the outputs added after it.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "browser/genome_session.h"
#include "commands/command.h"
#include "commands/form.h"

namespace korvan {

std::unique_ptr<Command> MakeOneSampleExplorationCommand();
std::unique_ptr<Command> MakeOneSamplePeakDetectionCommand();
std::unique_ptr<Command> MakeTwoSampleExplorationCommand();
std::unique_ptr<Command> MakeTwoSamplePeakDetectionCommand();

// The source pair over the project's BAR signals.
Field BarSourcePair(std::string key, std::string group);

// The genome choice, the inputs and the output box of an exploration;
// Window Size and Use Shifted Reads follow the inputs.
Form ExplorationForm(const std::vector<std::pair<std::string, std::string>>& inputs);

// What an exploration takes from its form besides its inputs.
struct ExplorationValues {
  std::string chromosomeList, chromosomeLengths, outputPath;
  int window = 0, shift = 0;
};

// The first check: the genome, and from it the chromosome list and lengths.
std::optional<std::string> TakeExplorationGenome(const Form& form, ExplorationValues& values);
// The last check: the output; then W and the shift flag.
std::optional<std::string> TakeExplorationOutput(const Form& form, ExplorationValues& values);
// Runs the line in the current folder; when the tool succeeds, adds the
// tables as TXT items in order and opens the first with the shell.
void RunAndOpenFirstText(const CommandContext& context, const std::string& line,
                         const std::vector<std::string>& tables);

// The source pair's path, or the message when its project side has no
// selection or the path is empty.
std::optional<std::string> TakeBarPath(const Field& source, const char* missing,
                                       std::string& path);

// Labels of the boxes both peak detections have, as each dialog words them.
struct PeakLabels {
  const char* refine;
  const char* refineExtension;
  const char* strandFilter;
  const char* forwardCutoff;
  const char* reverseCutoff;
};

// "Export Folder =" and "Project Title =". With a chooser title the folder
// is picked in the folder browser so titled.
inline constexpr const char* kChooseOutputFolder = "Choose Output Folder";
void AddExportFolderAndTitle(Form& form, std::string chooserTitle = {});
// The boundary refinement and the single-strand filter with its two
// cut-offs, which only that filter enables.
void AddRefineAndFilter(Form& form, const PeakLabels& labels);

// What both peak detections take from their forms and make of it.
struct PeakRun {
  std::string folder;  // the export folder, ending with a separator
  std::string title;
  int window = 0, step = 0, gap = 0, minLength = 0, shift = 0;
  int refinement = 0;  // -br: at least 1 while refinement is on, 0 when off
  int filter = 0, forwardCutoff = 0, reverseCutoff = 0;
  std::string sessionPath;
  bool sessionWritten = false;  // a session that could not be written is not added
  std::vector<std::string> signals;  // the window files the tool writes

  std::string Prefix() const { return folder + title; }
  std::string RegionsPath() const { return Prefix() + ".cod"; }
};

// The export folder (given its final separator, also in the form, so the
// stored setting has it) and the project title, which must be able to name
// a file.
std::optional<std::string> TakeExportFolderAndTitle(Form& form, PeakRun& run);
// W, S, max gap, min peak length, shift, refinement and strand filter.
void TakePeakParameters(const Form& form, PeakRun& run);

// The signal tracks of one sample's three window files, F T suffix ".bar"
// etc., titled T plus the title suffix: {W, FW, RW}.
std::vector<SessionTrack> WindowTracks(const std::string& prefix, const std::string& titlePrefix,
                                       const std::string& barSuffix);

// Writes the session T.ini into the sessions folder: for each input its
// track (none for an empty input), then the tracks of what the tool makes
// of it, which become the run's signals. A session that cannot be written
// is reported, and the command still runs.
void WritePeakSession(
    const CommandContext& context, PeakRun& run,
    const std::vector<std::pair<std::string, std::vector<SessionTrack>>>& inputsAndOutputs);

// After a successful run: the session as the default browser session, the
// signals and the regions, in that order; then the regions open as a table.
void AddPeakResults(const CommandContext& context, const PeakRun& run);

}  // namespace korvan
