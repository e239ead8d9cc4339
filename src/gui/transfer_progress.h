#pragma once
// While a download runs: a modal progress window with a Cancel button. The
// rest of the workbench keeps painting but takes no input until it ends.

#include <QString>

#include "annotation/transfer_monitor.h"

class QProgressDialog;
class QWidget;

namespace korvan::gui {

class TransferProgressMonitor : public TransferMonitor {
 public:
  TransferProgressMonitor(const QString& what, QWidget* parent);
  ~TransferProgressMonitor() override;
  bool Progress(std::uint64_t received, std::uint64_t total) override;

 private:
  QProgressDialog* dialog_;
};

}  // namespace korvan::gui
