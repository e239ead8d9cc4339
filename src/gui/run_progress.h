#pragma once
// While a tool runs: a modal window with the command, the elapsed time, the
// tool's output as it comes (its last kLiveOutputBytes characters) and a
// Cancel button. The rest of the workbench keeps painting but takes no input
// until the tool ends.

#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include "runner/run_monitor.h"

class QLabel;
class QPlainTextEdit;

namespace korvan::gui {

inline constexpr const char* kCancelRunQuestion = "Cancel the running command?";

class RunProgressDialog : public QDialog {
  Q_OBJECT

 public:
  RunProgressDialog(const QString& command, QWidget* parent);
  bool cancelled() const { return cancelled_; }
  // Ends the tool at the next progress report.
  void cancel() { cancelled_ = true; }
  void showProgress(double seconds, const QString& output);
  QPlainTextEdit* output() const { return output_; }
  QLabel* elapsed() const { return elapsed_; }
  // Where the tool runs: "on this computer", "on Slurm, job 42".
  void showPlace(const QString& place);
  QLabel* place() const { return place_; }
  // The cancel question while it is open.
  QMessageBox* cancelQuestion() const { return question_; }

  // Escape and the close box: hiding the window would give the workbench
  // back its input while the tool still runs, so they cancel instead, once
  // the person confirms. The question does not hold up the run: the window
  // goes on showing it, and a tool that ends first takes the question away
  // with the window. The window stays until the tool has ended.
  void reject() override;

 private:
  QLabel* elapsed_;
  QLabel* place_;
  QPlainTextEdit* output_;
  QPointer<QMessageBox> question_;
  bool cancelled_ = false;
};

// The runner's monitor: shows the window and keeps the event loop turning.
class RunProgressMonitor : public RunMonitor {
 public:
  RunProgressMonitor(const QString& command, QWidget* parent);
  ~RunProgressMonitor() override;
  bool Progress(double seconds, std::string_view newOutput) override;
  void ShowPlace(const std::string& place) override;
  RunProgressDialog* dialog() const { return dialog_; }

 private:
  RunProgressDialog* dialog_;
};

}  // namespace korvan::gui
