/*
 * Shows a running tool in a modal dialog and passes the runner's reports to it. The runner holds a
 * RunProgressMonitor. Each Progress call pushes the elapsed time and new output into the dialog,
 * turns the event loop once, and returns false after a cancel. The Cancel button sets the flag at
 * once, while Escape and the close box go through reject and a Yes/No question. The monitor owns
 * the dialog and deletes it, along with any open question, when the monitor is destroyed.
 */
#include "run_progress.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace korvan::gui {

RunProgressDialog::RunProgressDialog(const QString& command, QWidget* parent)
    : QDialog(parent),
      elapsed_(new QLabel(this)),
      place_(new QLabel(this)),
      output_(new QPlainTextEdit(this)) {
  setWindowTitle(QStringLiteral("Running"));
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  auto* line = new QLabel(command, this);
  line->setWordWrap(true);
  line->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(line);
  layout->addWidget(place_);
  layout->addWidget(elapsed_);
  output_->setReadOnly(true);
  layout->addWidget(output_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  // The button cancels without asking and does not close the window: it is wired to this lambda,
  // not to reject.
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancelled_ = true; });
  layout->addWidget(buttons);
  resize(640, 360);
}

void RunProgressDialog::reject() {
  // Returning without calling QDialog::reject keeps the window shown. A second Escape while the
  // question is open does nothing, and neither does any Escape after a cancel.
  if (cancelled_ || question_ != nullptr) return;
  question_ = new QMessageBox(QMessageBox::Question, QStringLiteral("Korvan"),
                              QString::fromLatin1(kCancelRunQuestion),
                              QMessageBox::Yes | QMessageBox::No, this);
  question_->setDefaultButton(QMessageBox::No);
  question_->setAttribute(Qt::WA_DeleteOnClose);
  connect(question_, &QMessageBox::finished, this, [this] {
    if (question_->clickedButton() == question_->button(QMessageBox::Yes)) cancel();
    question_ = nullptr;  // it deletes itself; the next close asks again
  });
  // Not exec(): a nested wait here would stop the runner's reports.
  question_->open();
}

void RunProgressDialog::showProgress(double seconds, const QString& output) {
  elapsed_->setText(QStringLiteral("Elapsed: %1 s").arg(seconds, 0, 'f', 1));
  if (output.isEmpty()) return;
  output_->moveCursor(QTextCursor::End);
  output_->insertPlainText(output);
  // Only the tail stays, so a tool that prints without end costs no memory.
  QTextDocument* text = output_->document();
  // characterCount includes the document's final paragraph separator. With 250 characters over the
  // limit, positions 0 to 249 are selected and removed.
  const int excess = text->characterCount() - static_cast<int>(kLiveOutputBytes);
  if (excess > 0) {
    QTextCursor front(text);
    front.setPosition(excess, QTextCursor::KeepAnchor);
    front.removeSelectedText();
    output_->moveCursor(QTextCursor::End);
  }
}

void RunProgressDialog::showPlace(const QString& place) {
  place_->setText(QStringLiteral("Running %1").arg(place));
}

RunProgressMonitor::RunProgressMonitor(const QString& command, QWidget* parent)
    : dialog_(new RunProgressDialog(command, parent)) {
  dialog_->show();
}

RunProgressMonitor::~RunProgressMonitor() { delete dialog_; }

bool RunProgressMonitor::Progress(double seconds, std::string_view newOutput) {
  dialog_->showProgress(seconds, QString::fromLocal8Bit(newOutput.data(),
                                                        static_cast<qsizetype>(newOutput.size())));
  // Lets the dialog paint and take a Cancel click or Escape before the flag is read.
  QApplication::processEvents();
  return !dialog_->cancelled();
}

void RunProgressMonitor::ShowPlace(const std::string& place) {
  dialog_->showPlace(QString::fromLocal8Bit(place));
}

}  // namespace korvan::gui
