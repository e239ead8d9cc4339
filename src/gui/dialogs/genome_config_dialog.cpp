/*
 * The "Genome Database Configurations" dialog. It shows a genome combo and one combo per
 * default-component list, all filled from the GenomeConfigDialog logic object. Choosing a genome
 * re-selects it in that object and refills every component combo. Apply hands the genome index and
 * each combo's index to the logic. OK applies first, then closes. The completion and background
 * buttons also re-select the genome and refill the lists after their tools succeed.
 */
#include "dialogs/genome_config_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/dialog_layout.h"
#include "dialogs/genome_completion_buttons.h"
#include "platform.h"
#include "project/project.h"
#include "dialogs/genome_background_button.h"

namespace korvan::gui {

namespace {
// clear() drops the old entries before adding. SELECTED may be -1, which leaves the combo with no
// current entry.
void Fill(QComboBox* combo, const std::vector<std::string>& names, int selected) {
  combo->clear();
  for (const auto& name : names) combo->addItem(QString::fromLocal8Bit(name));
  combo->setCurrentIndex(selected);
}
}  // namespace

CGenomeConfigDlg::CGenomeConfigDlg(CKorvanProject& project, const std::string& toolFolder, QWidget* parent)
    : QDialog(parent), logic_(project), genomes_(new QComboBox(this)) {
  setWindowTitle(QStringLiteral("Genome Database Configurations"));
  auto* layout = new QVBoxLayout(this);
  KeepCaptionWhole(*layout);
  auto* genomeGroup = new QGroupBox(QStringLiteral("Genome"), this);
  (new QVBoxLayout(genomeGroup))->addWidget(genomes_);
  layout->addWidget(genomeGroup);

  auto* defaults = new QGroupBox(QStringLiteral("Default Settings"), this);
  auto* form = new QFormLayout(defaults);
  // The loop index doubles as the List enum value, so components_[i] always belongs to list i.
  for (int i = 0; i < GenomeConfigDialog::kListCount; ++i) {
    const auto list = static_cast<GenomeConfigDialog::List>(i);
    components_[i] = new QComboBox(defaults);
    form->addRow(QString::fromLatin1(GenomeConfigDialog::LabelOf(list)), components_[i]);
  }
  layout->addWidget(defaults);
  // Without a tool folder the annotation and conservation buttons are not added.
  if (!toolFolder.empty()) {
    auto* row = new QHBoxLayout;
    AddGenomeCompletionButtons(
        *row, this, project, toolFolder, [this] { return logic_.GenomeAt(genomes_->currentIndex()); },
        [this, &project] {
          // Re-selecting the current genome before refilling makes the lists show what the step
          // just added. The project's views are then refreshed as well.
          logic_.SelectGenome(genomes_->currentIndex());
          fillComponents();
          project.platform().refreshViews(project);
        });
    layout->addLayout(row);
  }

  // This fills the genome combo before the signal below is connected. Filling emits
  // currentIndexChanged, and connecting first would run SelectGenome during construction.
  Fill(genomes_, logic_.genomeNames(), logic_.genomeIndex());
  fillComponents();
  connect(genomes_, &QComboBox::currentIndexChanged, this, [this](int index) {
    logic_.SelectGenome(index);
    fillComponents();
  });

  // Components built from files: each runs a tool, then the lists refill.
  auto* additions = new QHBoxLayout;
  // The refill callback repeats the genome-change handling, so a new background appears in the
  // component lists.
  additions->addWidget(MakeAddBackgroundButton(project, toolFolder, genomes_, [this] {
    logic_.SelectGenome(genomes_->currentIndex());
    fillComponents();
  }, this));
  additions->addStretch();
  layout->addLayout(additions);

  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);
  // This connects to this class's accept, which applies before closing; QDialog::accept alone
  // would discard the choices.
  connect(buttons, &QDialogButtonBox::accepted, this, &CGenomeConfigDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Apply stores the choices but keeps the dialog open.
  connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
          &CGenomeConfigDlg::apply);
  layout->addWidget(buttons);
}

void CGenomeConfigDlg::fillComponents() {
  for (int i = 0; i < GenomeConfigDialog::kListCount; ++i) {
    const auto list = static_cast<GenomeConfigDialog::List>(i);
    Fill(components_[i], logic_.componentNames(list), logic_.componentIndex(list));
  }
}

void CGenomeConfigDlg::apply() {
  GenomeConfigDialog::Choices choices{};
  // Each entry is a combo's current index, or -1 for an empty combo.
  for (int i = 0; i < GenomeConfigDialog::kListCount; ++i) choices[i] = components_[i]->currentIndex();
  logic_.Apply(genomes_->currentIndex(), choices);
}

void CGenomeConfigDlg::accept() {
  apply();
  QDialog::accept();
}

}  // namespace korvan::gui
