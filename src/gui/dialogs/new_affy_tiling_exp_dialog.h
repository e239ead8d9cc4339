#pragma once
// "New Affymetrix Tiling Array Experiment": the two-page wizard that
// assembles a tiling-array dataset. The sheet holds the pending dataset; the
// pages only show and edit it.

#include <QWizard>

#include "tiling/pending_dataset.h"

namespace korvan {
class CKorvanProject;
class Platform;
}  // namespace korvan

namespace korvan::gui {

class CNewAffyTilingExpLibPage;
class CNewAffyTilingExpCelPage;

class CNewAffyTilingExpDlg : public QWizard {
  Q_OBJECT

 public:
  CNewAffyTilingExpDlg(const CKorvanProject& project, Platform& platform,
                       QWidget* parent = nullptr);

  PendingAffyDataset& dataset() { return dataset_; }
  const PendingAffyDataset& dataset() const { return dataset_; }
  Platform& platform() { return platform_; }

  CNewAffyTilingExpLibPage* libraryPage() const { return libraryPage_; }
  CNewAffyTilingExpCelPage* celPage() const { return celPage_; }

  // Finish runs the dataset's checks, and refuses a name the project's
  // datasets already use; it stays open on the first failure.
  bool validateCurrentPage() override;

 private:
  const CKorvanProject& project_;
  Platform& platform_;
  PendingAffyDataset dataset_;
  CNewAffyTilingExpLibPage* libraryPage_;
  CNewAffyTilingExpCelPage* celPage_;
};

// Opens the wizard; on Finish the dataset joins the project.
void RunNewAffyTilingExpWizard(CKorvanProject& project, Platform& platform, QWidget* parent);

}  // namespace korvan::gui
