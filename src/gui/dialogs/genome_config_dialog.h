#pragma once
#include <QDialog>
#include <array>
#include <string>

#include "commands/genome_config.h"

class QComboBox;

namespace korvan::gui {

// "Genome Database Configurations": the default components of a genome.
class CGenomeConfigDlg : public QDialog {
  Q_OBJECT

 public:
  // TOOLFOLDER runs the tools that add annotation, conservation and a
  // background to the selected genome; without one those buttons are left out.
  CGenomeConfigDlg(CKorvanProject& project, const std::string& toolFolder, QWidget* parent = nullptr);

  QComboBox* genomes() const { return genomes_; }
  QComboBox* component(GenomeConfigDialog::List list) const { return components_[list]; }
  void apply();
  void accept() override;

 private:
  void fillComponents();

  GenomeConfigDialog logic_;
  QComboBox* genomes_;
  std::array<QComboBox*, GenomeConfigDialog::kListCount> components_{};
};

}  // namespace korvan::gui
