/*
 * Builds the form pieces, checks and output steps that the read-window explorations and the peak
 * detections share. An exploration's Validate fills one ExplorationValues, calling
 * TakeExplorationGenome first and TakeExplorationOutput last, and its Execute passes the formatted
 * tool line to RunAndOpenFirstText. A peak detection's Validate fills a PeakRun, where
 * TakeExportFolderAndTitle must come before WritePeakSession, because the session path and track
 * files are built from the title and folder. After a run exits with 0, AddPeakResults adds what
 * the session and PeakRun name and opens the regions.
 */
#include "commands/sequencing/reads_shared.h"

#include <algorithm>

#include "commands/form_blocks.h"
#include "commands/genome_values.h"
#include "desktop_open.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/project.h"

namespace korvan {

namespace {

// Source pairs pick BAR files; the exploration output box saves a TXT table.
constexpr const char* kBarFilter = "BAR files (*.bar)|*.bar|All Files (*.*)|*.*||";
constexpr const char* kTxtFilter = "TXT file (*.txt)|*.txt|All Files (*.*)|*.*||";

}  // namespace

Field BarSourcePair(std::string key, std::string group) {
  Field field;
  field.kind = FieldKind::SourcePair;
  field.key = std::move(key);
  field.group = std::move(group);
  // The two options choose between a signal of the current project, listed by AllBarSignals, and
  // an external BAR file.
  field.options = {"From the current project", "Or, from external files"};
  field.query = &CKorvanProject::AllBarSignals;
  field.picker = FilePicker(kBarFilter, {}, true);
  return field;
}

Form ExplorationForm(const std::vector<std::pair<std::string, std::string>>& inputs) {
  Form form;
  form.Add(GenomeChoice("1. Choose a Genome"));
  // Inputs follow the genome choice in the order given, so the two-sample form shows positive
  // before negative.
  for (const auto& [key, group] : inputs) form.Add(BarSourcePair(key, group));
  form.Add(OutputBox("OutputFile", "3. Save Results To", FilePicker(kTxtFilter, "txt", false)));
  form.Add(IntegerBox("nW", "Window Size W =", 100, "bp"));
  form.Add(CheckBox("UseShift", "Use Shifted Reads", false));
  return form;
}

std::optional<std::string> TakeExplorationGenome(const Form& form, ExplorationValues& values) {
  const CGenomeDatabaseItem* genome = GenomeOf(form["Genome"].item);
  // This check is refused before anything is written, so values is left unchanged.
  if (genome == nullptr) return "Please specify a genome!";
  values.chromosomeList = ChromosomeListFile(*genome);
  values.chromosomeLengths = ChromosomeLengthFile(*genome);
  return std::nullopt;
}

std::optional<std::string> TakeExplorationOutput(const Form& form, ExplorationValues& values) {
  values.outputPath = form["OutputFile"].text;
  if (values.outputPath.empty()) return "Please specify an output file!";
  values.window = form["nW"].number;
  values.shift = form["UseShift"].number;
  return std::nullopt;
}

void RunAndOpenFirstText(const CommandContext& context, const std::string& line,
                         const std::vector<std::string>& tables) {
  // An empty folder runs the tool in the current folder; on a nonzero exit nothing is added or
  // opened.
  if (context.project.RunCommand(line, {}, true) != 0) return;
  for (const std::string& table : tables) {
    context.project.AddOutputItem(types::TXT, 1, FileNameOf(table), table);
  }
  // tables must hold at least one path; each caller passes the window table first.
  OpenFileWithDesktop(context.platform, tables.front());
}

std::optional<std::string> TakeBarPath(const Field& source, const char* missing,
                                       std::string& path) {
  const auto chosen = SourcePath(source);
  // Both a missing selection and an empty path give the caller's message, and path is left
  // unchanged then.
  if (!chosen || chosen->empty()) return missing;
  path = *chosen;
  return std::nullopt;
}

void AddExportFolderAndTitle(Form& form, std::string chooserTitle) {
  Picker folder;
  folder.folder = true;
  folder.chooserTitle = std::move(chooserTitle);
  form.Add(OutputBox("ExportFolder", {}, folder)).label = "Export Folder =";
  Field title;
  title.kind = FieldKind::Text;
  title.key = "ProjectTitle";
  title.label = "Project Title =";
  form.Add(std::move(title));
}

void AddRefineAndFilter(Form& form, const PeakLabels& labels) {
  form.Add(CheckBox("BRefine", labels.refine, false));
  form.Add(IntegerBox("BRefineExtension", labels.refineExtension, 0));
  form.Add(CheckBox("SSFilter", labels.strandFilter, false));
  form.Add(IntegerBox("CF", labels.forwardCutoff, 10)).enabledByCheck = "SSFilter";
  form.Add(IntegerBox("CR", labels.reverseCutoff, 10)).enabledByCheck = "SSFilter";
}

std::optional<std::string> TakeExportFolderAndTitle(Form& form, PeakRun& run) {
  Field& exportFolder = form["ExportFolder"];
  if (exportFolder.text.empty()) return "Please specify an output file!";
  // For example, "out" becomes "out\", so Prefix() can append the title directly to give "out\p1".
  exportFolder.text = WithTrailingBackslash(exportFolder.text);
  run.folder = exportFolder.text;
  run.title = form["ProjectTitle"].text;
  if (run.title.empty()) return "Please specify a project title!";
  // The title names the session file in the sessions folder: it must not
  // lead out of it or break the command line.
  if (run.title.find_first_of("/\\\"") != std::string::npos) {
    return "Please specify a title that can be used as a file name!";
  }
  return std::nullopt;
}

void TakePeakParameters(const Form& form, PeakRun& run) {
  run.window = form["nW"].number;
  run.step = form["nS"].number;
  run.gap = form["nG"].number;
  run.minLength = form["nL"].number;
  run.shift = form["UseShift"].number;
  // Refinement off gives 0; on with extension 0 gives 1, and on with 50 gives 50, so the tool
  // never sees 0 while refinement is on.
  run.refinement = form["BRefine"].number == 0 ? 0 : std::max(1, form["BRefineExtension"].number);
  run.filter = form["SSFilter"].number != 0 ? 1 : 0;
  run.forwardCutoff = form["CF"].number;
  run.reverseCutoff = form["CR"].number;
}

std::vector<SessionTrack> WindowTracks(const std::string& prefix, const std::string& titlePrefix,
                                       const std::string& barSuffix) {
  // For example, prefix "out\p1", title "p1" and suffix ".bar" give "out\p1.bar" as p1_W,
  // "out\p1_F.bar" as p1_FW and "out\p1_R.bar" as p1_RW.
  return {SignalTrack(titlePrefix + "_W", prefix + barSuffix),
          SignalTrack(titlePrefix + "_FW", prefix + "_F" + barSuffix),
          SignalTrack(titlePrefix + "_RW", prefix + "_R" + barSuffix)};
}

void WritePeakSession(
    const CommandContext& context, PeakRun& run,
    const std::vector<std::pair<std::string, std::vector<SessionTrack>>>& inputsAndOutputs) {
  std::vector<SessionTrack> tracks;
  // Cleared first, so a Validate that runs again does not add the same signals twice.
  run.signals.clear();
  for (const auto& [input, outputs] : inputsAndOutputs) {
    // An empty input adds no track, which the two-sample log2 fold change entry relies on.
    if (!input.empty()) tracks.push_back(SignalTrack(FileNameOf(input), input));
    for (const SessionTrack& output : outputs) {
      tracks.push_back(output);
      run.signals.push_back(output.file);
    }
  }
  // Title "p1" gives the sessions folder plus "p1.ini", so a later run with the same title writes
  // to the same path.
  run.sessionPath = context.installation.sessionsFolder + run.title + ".ini";
  run.sessionWritten = WriteGenomeSession(run.sessionPath, tracks, context.project);
  // A failed write is only reported; Validate still succeeds, and the run goes on without adding a
  // session.
  if (!run.sessionWritten) {
    context.platform.message("Cannot write parameter settings to argument file!");
  }
}

void AddPeakResults(const CommandContext& context, const PeakRun& run) {
  CKorvanProject& project = context.project;
  if (run.sessionWritten) {
    project.AddOutputItem(types::BROWSERINI, 1, 1, FileNameOf(run.sessionPath), run.sessionPath);
  }
  for (const std::string& signal : run.signals) {
    project.AddOutputItem(types::BAR, 1, FileNameOf(signal), signal);
  }
  project.AddOutputItem(types::COD, 1, FileNameOf(run.RegionsPath()), run.RegionsPath());
  context.platform.openTable(run.RegionsPath(), TableKind::COD, project);
}

}  // namespace korvan
