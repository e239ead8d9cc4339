// The project's side of running tools: its clipboard option and the runner.

#include "platform.h"
#include "project/project.h"
#include "runner/command_log.h"
#include "runner/run_command.h"
#include "text/text.h"

namespace korvan {

namespace {
constexpr const char* kClipboardKey = "outputCommandToClipboard";
}  // namespace

int CKorvanProject::RunCommand(const std::string& command, const std::string& folder,
                               bool capture) {
  const int status =
      korvan::RunCommand(platform_, outputCommandToClipboard, command, folder, capture);
  if (status != 0) runFailed_ = true;
  return status;
}

void CKorvanProject::AppendFileToCommandLog(const std::string& file, const std::string& folder) {
  RunRecords* records = platform_.runRecords();
  if (records == nullptr) {
    korvan::AppendFileToCommandLog(file, folder);
  } else if (const auto text = LogFileCopyText(file)) {
    records->Append(CommandLogPath(folder), *text);
  }
}

void CKorvanProject::LoadCommandToClipboardOption() {
  // On only when the stored value is exactly 1; a missing key keeps the flag.
  if (const auto stored = settings_.Read(settingsSection(), kClipboardKey)) {
    outputCommandToClipboard = ToInt(*stored) == 1;
  }
}

void CKorvanProject::ToggleCommandToClipboard() {
  outputCommandToClipboard = !outputCommandToClipboard;
  WriteString(kClipboardKey, outputCommandToClipboard ? "1" : "0");
}

}  // namespace korvan
