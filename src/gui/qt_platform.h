/*
 * Declares the Qt side of Platform; it holds only a reference to the workbench, which must outlive
 * it.
 */
#pragma once
// The desktop through Qt: message boxes, file dialogs, the clipboard, the
// desktop's programs and browser, and the workbench's own windows.

#include <QPointer>
#include <QWidget>

#include "platform.h"

namespace korvan::gui {

class Workbench;

class QtPlatform : public Platform {
 public:
  // Stores the reference; it takes no ownership.
  explicit QtPlatform(Workbench& workbench) : workbench_(workbench) {}

  void message(const std::string& text) override;
  void error(const std::string& text) override;
  bool askYesNo(const std::string& text) override;
  std::vector<std::string> openFiles(const std::string& filter, const std::string& initialPath,
                                     bool multi) override;
  // A default argument binds by static type: a call through Platform& gets Platform's default
  // initialPath, not this one.
  std::optional<std::string> saveFile(const std::string& filter, const std::string& defaultExt,
                                      bool overwritePrompt,
                                      const std::string& initialPath = {}) override;
  std::optional<std::string> chooseFolder(const std::string& title,
                                          const std::string& initial) override;
  bool copyToClipboard(const std::string& text) override;
  bool shellOpen(const std::string& path) override;
  bool openUrl(const std::string& url) override;
  bool launchHidden(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& folder) override;
  void openTable(const std::string& path, TableKind kind, CKorvanProject& project) override;
  void openText(const std::string& path) override;
  void refreshViews(CKorvanProject& project) override;
  std::unique_ptr<RunMonitor> WatchRun(const std::string& command) override;
  RunnerSettings runnerSettings() const override;
  std::unique_ptr<TransferMonitor> WatchTransfer(const std::string& what) override;

  // "Label (*.x)|*.x|All Files (*.*)|*.*||" as a Qt file-dialog filter.
  static QString QtFilter(const std::string& filter);

 private:
  // The main widget, as the parent of every dialog and message box.
  QWidget* parentWindow() const;
  Workbench& workbench_;
};

}  // namespace korvan::gui
