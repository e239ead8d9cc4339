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
  // With a tool folder the dialog also offers to add annotation and
  // conservation to the selected genome.
  CGenomeConfigDlg(CKorvanProject& project, QWidget* parent = nullptr, std::string toolFolder = {});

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
