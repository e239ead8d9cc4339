/*
 * Shows two combo boxes, one for genomes and one for browser sessions. Both are filled from a
 * DefaultGenomeDialog logic object and preset to its initial indexes. OK passes both current
 * indexes to Apply and closes without any check; Cancel leaves the project as it was.
 */
#include "dialogs/default_genome_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "dialogs/dialog_layout.h"

namespace korvan::gui {

namespace {
// Names are added in order, so a combo index equals the index into names. A selected index of -1
// leaves no entry current.
void Fill(QComboBox* combo, const std::vector<std::string>& names, int selected) {
  for (const auto& name : names) combo->addItem(QString::fromLocal8Bit(name));
  combo->setCurrentIndex(selected);
}
}  // namespace

CDefaultGenomeDlg::CDefaultGenomeDlg(CKorvanProject& project, QWidget* parent)
    : QDialog(parent), logic_(project), genomes_(new QComboBox(this)), sessions_(new QComboBox(this)) {
  setWindowTitle(QStringLiteral("Default Genome & Browser Session"));
  auto* layout = new QVBoxLayout(this);
  KeepCaptionWhole(*layout);
  layout->addWidget(new QLabel(QStringLiteral("Default Genome ="), this));
  Fill(genomes_, logic_.genomeNames(), logic_.initialGenomeIndex());
  layout->addWidget(genomes_);
  layout->addWidget(new QLabel(QStringLiteral("Default Korvan Browser Session ="), this));
  Fill(sessions_, logic_.sessionNames(), logic_.initialSessionIndex());
  layout->addWidget(sessions_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDefaultGenomeDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void CDefaultGenomeDlg::accept() {
  // An index is -1 when its list is empty or no entry was current; Apply receives it unchanged.
  logic_.Apply(genomes_->currentIndex(), sessions_->currentIndex());
  QDialog::accept();
}

}  // namespace korvan::gui
