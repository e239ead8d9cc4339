/*
 * Carries out the core's platform requests with Qt. Text crosses the boundary in the local 8-bit
 * encoding both ways, and each dialog and message box is parented to the workbench's main widget.
 * Requests to open tables, text windows, run monitors or refreshes are handed on to the workbench,
 * and transfers get a progress monitor window.
 */
#include "qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "transfer_progress.h"
#include "runner/launch_hidden.h"
#include "workbench.h"

namespace korvan::gui {

namespace {
// The local 8-bit encoding both ways, so a path read from a dialog goes back to the core in the
// same encoding it sends.
QString FromBytes(const std::string& text) { return QString::fromLocal8Bit(text); }
std::string ToBytes(const QString& text) { return text.toLocal8Bit().toStdString(); }
}  // namespace

QWidget* QtPlatform::parentWindow() const { return workbench_.mainWidget(); }

QString QtPlatform::QtFilter(const std::string& filter) {
  // Pairs of label and pattern separated by "|", ended by "||".
  QStringList parts = FromBytes(filter).split('|');
  QStringList filters;
  // E.g. "Text|*.txt;*.csv||" splits into "Text", "*.txt;*.csv", "", "" and gives "Text (*.txt
  // *.csv)"; "Korvan projects (*.kvs)|*.kvs|All Files (*.*)|*.*||" gives "Korvan projects
  // (*.kvs);;All Files (*.*)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    // The empty label left by the closing "||" ends the list.
    if (parts[i].isEmpty()) break;
    QString label = parts[i];
    // Qt separates the patterns of one filter by spaces.
    const QString pattern = QString(parts[i + 1]).replace(';', ' ');
    // Qt reads the patterns from the parentheses of the label.
    if (!label.contains('(')) label += " (" + pattern + ")";
    // A label that opens a parenthesis but never closes it is closed here.
    if (!label.contains(')')) label += ")";
    filters << label;
  }
  return filters.join(";;");
}

void QtPlatform::message(const std::string& text) {
  QMessageBox::information(parentWindow(), QStringLiteral("Korvan"), FromBytes(text));
}

void QtPlatform::error(const std::string& text) {
  QMessageBox::critical(parentWindow(), QStringLiteral("Korvan"), FromBytes(text));
}

bool QtPlatform::askYesNo(const std::string& text) {
  // Anything but Yes, including closing the box, counts as No.
  return QMessageBox::question(parentWindow(), QStringLiteral("Korvan"), FromBytes(text),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::vector<std::string> QtPlatform::openFiles(const std::string& filter,
                                               const std::string& initialPath, bool multi) {
  const QString qtFilter = QtFilter(filter);
  // Qt opens the folder of a file path and fills in its name.
  const QString folder = FromBytes(initialPath);
  QStringList chosen;
  if (multi) {
    chosen = QFileDialog::getOpenFileNames(parentWindow(), QStringLiteral("Open"), folder, qtFilter);
  } else {
    const QString one = QFileDialog::getOpenFileName(parentWindow(), QStringLiteral("Open"), folder, qtFilter);
    // With multi false at most one path comes back; cancelling gives an empty list either way.
    if (!one.isEmpty()) chosen << one;
  }
  std::vector<std::string> paths;
  for (const QString& path : chosen) paths.push_back(ToBytes(path));
  return paths;
}

std::optional<std::string> QtPlatform::saveFile(const std::string& filter,
                                                const std::string& defaultExt,
                                                bool overwritePrompt,
                                                const std::string& initialPath) {
  QFileDialog dialog(parentWindow(), QStringLiteral("Save As"), FromBytes(initialPath),
                     QtFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(FromBytes(defaultExt));
  // Qt asks before overwriting unless told not to.
  if (!overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // Cancelling, or a dialog that returns no file, gives nullopt.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return ToBytes(dialog.selectedFiles().front());
}

std::optional<std::string> QtPlatform::chooseFolder(const std::string& title,
                                                    const std::string& initial) {
  const QString folder = QFileDialog::getExistingDirectory(parentWindow(), FromBytes(title),
                                                           FromBytes(initial));
  // Qt returns an empty string on cancel.
  if (folder.isEmpty()) return std::nullopt;
  return ToBytes(folder);
}

bool QtPlatform::copyToClipboard(const std::string& text) {
  QClipboard* clipboard = QApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setText(FromBytes(text));
  return true;
}

bool QtPlatform::shellOpen(const std::string& path) {
  // An empty path returns false without asking the desktop.
  return !path.empty() && QDesktopServices::openUrl(QUrl::fromLocalFile(FromBytes(path)));
}

bool QtPlatform::openUrl(const std::string& url) {
  // Tolerant parsing accepts a loosely written address.
  return QDesktopServices::openUrl(QUrl(FromBytes(url), QUrl::TolerantMode));
}

bool QtPlatform::launchHidden(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& folder) {
  return LaunchHidden(program, arguments, folder);
}

void QtPlatform::openTable(const std::string& path, TableKind kind, CKorvanProject& project) {
  workbench_.openTable(path, kind, &project);
}

void QtPlatform::openText(const std::string& path) { workbench_.openTextWindow(path); }

void QtPlatform::refreshViews(CKorvanProject& project) { workbench_.refreshViews(project); }

std::unique_ptr<RunMonitor> QtPlatform::WatchRun(const std::string& command) {
  return workbench_.watchRun(command);
}

// Returns a copy of the installation's runner settings.
RunnerSettings QtPlatform::runnerSettings() const { return workbench_.installation().runner; }

std::unique_ptr<TransferMonitor> QtPlatform::WatchTransfer(const std::string& what) {
  // The caller owns the monitor; its window is parented to the main widget.
  return std::make_unique<TransferProgressMonitor>(FromBytes(what), parentWindow());
}

}  // namespace korvan::gui
