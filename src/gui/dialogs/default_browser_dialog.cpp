/*
 * Wraps a DefaultBrowserDialog logic object in Qt controls. The logic supplies the initial radio
 * choice and genome index, and it also applies the result. The constructor fills the editable
 * genome combo from UcscGenomes() and checks one of the two radios. accept() passes the choice (1
 * for UCSC, 0 for the project's own browser) and the genome index to Apply. A returned message
 * keeps the dialog open; no message lets it close.
 */
#include "dialogs/default_browser_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "browser/ucsc_genomes.h"
#include "dialogs/dialog_layout.h"

namespace korvan::gui {

CDefaultBrowserDlg::CDefaultBrowserDlg(CKorvanProject& project, QWidget* parent)
    : QDialog(parent),
      logic_(project),
      ownBrowser_(new QRadioButton(QStringLiteral("Korvan Browser"), this)),
      ucscBrowser_(new QRadioButton(QStringLiteral("UCSC Genome Browser"), this)),
      genomes_(new QComboBox(this)) {
  setWindowTitle(QStringLiteral("Default Browser"));
  auto* layout = new QVBoxLayout(this);
  KeepCaptionWhole(*layout);
  layout->addWidget(new QLabel(QStringLiteral("Default Browser ="), this));
  layout->addWidget(ownBrowser_);
  layout->addWidget(ucscBrowser_);
  layout->addWidget(new QLabel(QStringLiteral("Default Genome in UCSC Browser ="), this));
  genomes_->setEditable(true);
  // NoInsert keeps typed text out of the list, so combo indexes stay the same as the indexes into
  // UcscGenomes().
  genomes_->setInsertPolicy(QComboBox::NoInsert);
  for (const auto& genome : UcscGenomes()) genomes_->addItem(QString::fromLatin1(genome.data(), static_cast<int>(genome.size())));
  genomes_->setCurrentIndex(logic_.initialGenomeIndex());
  layout->addWidget(genomes_);
  (logic_.initialChoice() == 1 ? ucscBrowser_ : ownBrowser_)->setChecked(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDefaultBrowserDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void CDefaultBrowserDlg::accept() {
  // Typed text is not taken: only an entry of the list counts.
  int selected = genomes_->currentIndex();
  // If an entry is current but its text has been edited, the two strings differ and the index
  // becomes -1. Apply then gets no genome instead of the entry the text no longer shows.
  if (selected >= 0 && genomes_->currentText() != genomes_->itemText(selected)) selected = -1;
  const auto problem = logic_.Apply(ucscBrowser_->isChecked() ? 1 : 0, selected);
  if (problem) {
    QMessageBox::information(this, QStringLiteral("Korvan"), QString::fromLocal8Bit(*problem));
    return;
  }
  QDialog::accept();
}

}  // namespace korvan::gui
