#pragma once
// Everything the workbench does to the person or the desktop goes through
// this interface: the window, the command-line program and the tests each
// supply their own.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annotation/transfer_monitor.h"
#include "runner/run_monitor.h"
#include "runner/run_records.h"
#include "runner/runner_settings.h"

namespace korvan {

class CKorvanProject;

enum class TableKind { COD, BED, TXT };

class Platform {
 public:
  virtual ~Platform() = default;

  // Modal message with an OK button.
  virtual void message(const std::string& text) = 0;
  // The same shown as an error; a desktop without that distinction shows a
  // message.
  virtual void error(const std::string& text) { message(text); }
  // Modal question with Yes and No; true for Yes.
  virtual bool askYesNo(const std::string& text) = 0;

  // Filters use the "Label (*.x)|*.x|All Files (*.*)|*.*||" form.
  // An empty result means the dialog was cancelled. The initial path is a
  // folder to start in, or a file whose folder the dialog opens with its name
  // filled in; empty leaves the start to the desktop.
  virtual std::vector<std::string> openFiles(const std::string& filter,
                                             const std::string& initialPath, bool multi) = 0;
  virtual std::optional<std::string> saveFile(const std::string& filter,
                                              const std::string& defaultExt,
                                              bool overwritePrompt,
                                              const std::string& initialPath = {}) = 0;
  virtual std::optional<std::string> chooseFolder(const std::string& title,
                                                  const std::string& initial) = 0;

  // False when there is nowhere to put the text (no window owns a clipboard).
  virtual bool copyToClipboard(const std::string& text) = 0;

  // The desktop's program for the file or address; false when the desktop
  // has none.
  virtual bool shellOpen(const std::string& path) = 0;
  virtual bool openUrl(const std::string& url) = 0;
  // Starts a program detached in the folder, with its output discarded;
  // false when it could not be started.
  virtual bool launchHidden(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& folder) = 0;

  virtual void openTable(const std::string& path, TableKind kind, CKorvanProject& project) = 0;
  // The file as read-only text in a window of the workbench.
  virtual void openText(const std::string& path) = 0;
  virtual void refreshViews(CKorvanProject& project) = 0;

  // Whether a tool whose output is not captured must print to standard
  // error, because this program's standard output is a document of its own.
  virtual bool toolOutputToStandardError() const { return false; }
  // A watcher for a tool about to run (progress, live output, cancel);
  // none runs the tool without one.
  virtual std::unique_ptr<RunMonitor> WatchRun(const std::string& command);
  // Where the tools run: the installation's and the user's settings.
  virtual RunnerSettings runnerSettings() const { return {}; }
  // Where runs keep their capture file and log records; none: the working
  // folder's own files.
  virtual RunRecords* runRecords() { return nullptr; }
  // A watcher for a download about to start (progress, cancel); none runs
  // it unwatched.
  virtual std::unique_ptr<TransferMonitor> WatchTransfer(const std::string& what);
};

inline std::unique_ptr<RunMonitor> Platform::WatchRun(const std::string&) { return nullptr; }
inline std::unique_ptr<TransferMonitor> Platform::WatchTransfer(const std::string&) {
  return nullptr;
}

// Places the text on the clipboard; false when that was not possible.
inline bool CopyTextToClipboard(Platform& platform, const std::string& text) {
  return platform.copyToClipboard(text);
}

}  // namespace korvan
