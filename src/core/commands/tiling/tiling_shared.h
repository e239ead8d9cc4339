#pragma once
// What the tiling-array sheets share: the dataset guard and choice, the
// names derived from the output base path, and the files written before a
// run.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/command.h"
#include "commands/form.h"

namespace korvan {

class Platform;

inline constexpr const char* kNoTilingDatasets =
    "Invalid operation: there are no available tiling array datasets!";
inline constexpr const char* kNoDataSelected = "No data selected!";
inline constexpr const char* kCannotWriteArguments =
    "Cannot write parameter settings to argument file!";

std::unique_ptr<Command> MakeImportAffyCommand();
std::unique_ptr<Command> MakeTarnelPeakDetectionCommand();

// The refusal before any sheet opens: the project holds no tiling-array
// dataset of any kind.
std::optional<std::string> RefuseWithoutTilingDatasets(const CKorvanProject& project);

// The combo box of the project's datasets of one kind on the first page.
Field DatasetChoice(std::string group, ItemQuery query);
// A sheet whose combo box has nothing to list says so and opens empty.
void ReportEmptyDatasetChoice(const Field& choice, Platform& platform);

// What follows from the output base path P.
inline constexpr const char* kArgumentFileSuffix = "_arg.txt";

struct OutputBase {
  std::string path;    // P
  std::string title;   // the file name part of P, all of P without a folder
  std::string folder;  // the folder of P with its separator; empty without one

  std::string ArgumentFile() const { return path + kArgumentFileSuffix; }
};
OutputBase OutputBaseOf(const std::string& path);

// A file a command writes before its tool runs.
struct RunFile {
  std::string path;
  std::string text;
  const char* failure;  // the message when it cannot be written
};

// Writes each file whole, in order. At the first that cannot be written it
// shows that file's message, counts the command as failed and returns false;
// the files written before it stay.
bool WriteRunFiles(const CommandContext& context, const std::vector<RunFile>& files);

}  // namespace korvan
