/*
 * Runs a command with every result opening deferred. The command gets a HoldingPlatform that wraps
 * the real one, while the project holds each output it adds. After Execute, if any held file is
 * missing, the held outputs are dropped, the run is marked failed and the missing files are
 * reported. Otherwise the outputs are added and the held openings are replayed on the real
 * desktop. A tool that fails to write its files therefore leaves no project items and opens no
 * windows.
 */
#include "commands/output_check.h"

#include <functional>

#include "desktop_open.h"
#include "platform.h"
#include "project/project.h"

namespace korvan {

namespace {

// The desktop as a running command sees it: everything passes through,
// except what opens a result, which waits until the results are checked.
class HoldingPlatform : public Platform {
 public:
  // desktop_ is a reference, so the wrapped platform must outlive this object.
  explicit HoldingPlatform(Platform& desktop) : desktop_(desktop) {}

  // Opens what was held, on the real desktop.
  void OpenHeld() {
    // Replays openings in the order they were requested, then clears the list so a second call
    // opens nothing.
    for (const auto& open : opens_) open(desktop_);
    opens_.clear();
  }

  void message(const std::string& text) override { desktop_.message(text); }
  void error(const std::string& text) override { desktop_.error(text); }
  bool askYesNo(const std::string& text) override { return desktop_.askYesNo(text); }
  std::vector<std::string> openFiles(const std::string& filter, const std::string& initialPath,
                                     bool multi) override {
    return desktop_.openFiles(filter, initialPath, multi);
  }
  std::optional<std::string> saveFile(const std::string& filter, const std::string& defaultExt,
                                      bool overwritePrompt,
                                      const std::string& initialPath = {}) override {
    return desktop_.saveFile(filter, defaultExt, overwritePrompt, initialPath);
  }
  std::optional<std::string> chooseFolder(const std::string& title,
                                          const std::string& initial) override {
    return desktop_.chooseFolder(title, initial);
  }
  bool copyToClipboard(const std::string& text) override { return desktop_.copyToClipboard(text); }
  bool launchHidden(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& folder) override {
    return desktop_.launchHidden(program, arguments, folder);
  }
  void refreshViews(CKorvanProject& project) override { desktop_.refreshViews(project); }
  bool toolOutputToStandardError() const override { return desktop_.toolOutputToStandardError(); }
  std::unique_ptr<RunMonitor> WatchRun(const std::string& command) override {
    return desktop_.WatchRun(command);
  }
  std::unique_ptr<TransferMonitor> WatchTransfer(const std::string& what) override {
    return desktop_.WatchTransfer(what);
  }

  // Held; a desktop without a program for it is reported when it opens.
  bool shellOpen(const std::string& path) override {
    // Returns true right away because nothing has been opened yet. A failure can only show when
    // OpenHeld runs the queued call.
    opens_.push_back([path](Platform& desktop) { OpenFileWithDesktop(desktop, path); });
    return true;
  }
  bool openUrl(const std::string& url) override {
    opens_.push_back([url](Platform& desktop) { OpenUrlWithDesktop(desktop, url); });
    return true;
  }
  void openTable(const std::string& path, TableKind kind, CKorvanProject& project) override {
    // The project is captured by reference, so the queued call must run while the project still
    // exists. ExecuteCheckingOutputs runs it within the same call.
    opens_.push_back(
        [path, kind, &project](Platform& desktop) { desktop.openTable(path, kind, project); });
  }
  void openText(const std::string& path) override {
    opens_.push_back([path](Platform& desktop) { desktop.openText(path); });
  }

 private:
  Platform& desktop_;
  std::vector<std::function<void(Platform&)>> opens_;
};

}  // namespace

// Example: files "a.txt" and "b.cod" give kOutputsMissing, then "a.txt" and "b.cod", each on its
// own line.
std::string OutputsMissingText(const std::vector<std::string>& files) {
  std::string text = kOutputsMissing;
  for (const std::string& file : files) text += "\n" + file;
  return text;
}

void ExecuteCheckingOutputs(Command& command, const CommandContext& context) {
  HoldingPlatform holding(context.platform);
  CKorvanProject& project = context.project;
  project.HoldOutputs();
  // The command runs against the holding platform, so its openings are queued, while messages and
  // prompts still reach the desktop.
  command.Execute(CommandContext{project, context.installation, holding});
  const std::vector<std::string> missing = project.MissingHeldFiles();
  if (!missing.empty()) {
    project.DropHeldOutputs();
    project.setRunFailed();
    // Reported on the real platform. The held openings are never run and are discarded with
    // holding.
    context.platform.error(OutputsMissingText(missing));
    return;
  }
  // Held openings run only after every held output has been added to the project.
  project.AddHeldOutputs();
  holding.OpenHeld();
}

}  // namespace korvan
