#include "transfer_progress.h"

#include <QApplication>
#include <QProgressDialog>
#include <algorithm>

namespace korvan::gui {

namespace {
// Steps of the bar when the size is known.
constexpr int kSteps = 1000;
}  // namespace

TransferProgressMonitor::TransferProgressMonitor(const QString& what, QWidget* parent)
    : dialog_(new QProgressDialog(what, QStringLiteral("Cancel"), 0, 0, parent)) {
  dialog_->setWindowTitle(QStringLiteral("NetAffx"));
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  // A quick transfer ends before the window would show.
  dialog_->setMinimumDuration(400);
  dialog_->setValue(0);
}

TransferProgressMonitor::~TransferProgressMonitor() { delete dialog_; }

bool TransferProgressMonitor::Progress(std::uint64_t received, std::uint64_t total) {
  if (total > 0) {
    dialog_->setMaximum(kSteps);
    dialog_->setValue(static_cast<int>(std::min<std::uint64_t>(received, total) * kSteps / total));
  } else {
    dialog_->setMaximum(0);  // a busy bar while the size is unknown
    dialog_->setValue(0);
  }
  dialog_->setLabelText(dialog_->labelText().section(QLatin1Char('\n'), 0, 0) +
                        QStringLiteral("\n%1 KB").arg(received / 1024));
  QApplication::processEvents();
  return !dialog_->wasCanceled();
}

}  // namespace korvan::gui
