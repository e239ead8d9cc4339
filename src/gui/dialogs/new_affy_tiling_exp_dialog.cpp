/*
 * Builds the two-page wizard around a pending dataset made from the project, and checks that
 * dataset only when leaving the second page. RunNewAffyTilingExpWizard keeps the wizard on the
 * stack and adds the dataset to the project only after the wizard was accepted, so a cancelled
 * wizard leaves the project untouched.
 */
#include "dialogs/new_affy_tiling_exp_dialog.h"

#include "dialogs/affy_tiling_pages.h"
#include "platform.h"
#include "tiling/dataset_project.h"

namespace korvan::gui {

CNewAffyTilingExpDlg::CNewAffyTilingExpDlg(const CKorvanProject& project, Platform& platform,
                                           QWidget* parent)
    : QWizard(parent),
      project_(project),
      platform_(platform),
      dataset_(NewPendingDataset(project)),
      libraryPage_(new CNewAffyTilingExpLibPage(*this)),
      celPage_(new CNewAffyTilingExpCelPage(*this)) {
  setWindowTitle(QStringLiteral("New Affymetrix Tiling Array Experiment"));
  // The same buttons on every desktop: Next, then Back and Finish.
  setWizardStyle(QWizard::ClassicStyle);
  setOption(QWizard::NoBackButtonOnStartPage);
  addPage(libraryPage_);
  addPage(celPage_);
}

// The base check runs first, so a page's own validation can stop the wizard before the dataset
// checks. Those checks run only on the CEL page, the last page, where Finish shows; a problem is
// shown through the platform and keeps the wizard open.
bool CNewAffyTilingExpDlg::validateCurrentPage() {
  if (!QWizard::validateCurrentPage()) return false;
  if (currentPage() != celPage_) return true;
  if (const auto problem = CheckDatasetJoins(project_, dataset_)) {
    platform_.message(*problem);
    return false;
  }
  return true;
}

void RunNewAffyTilingExpWizard(CKorvanProject& project, Platform& platform, QWidget* parent) {
  CNewAffyTilingExpDlg wizard(project, platform, parent);
  if (wizard.exec() != QDialog::Accepted) return;
  AddPendingDataset(project, wizard.dataset());
}

}  // namespace korvan::gui
