#pragma once
#include <QDialog>

#include "browser/default_genome_dialog.h"

class QComboBox;

namespace korvan::gui {

// "Default Genome & Browser Session": the project's default genome database
// and default browser session.
class CDefaultGenomeDlg : public QDialog {
  Q_OBJECT

 public:
  CDefaultGenomeDlg(CKorvanProject& project, QWidget* parent = nullptr);

  QComboBox* genomes() const { return genomes_; }
  QComboBox* sessions() const { return sessions_; }

  void accept() override;

 private:
  DefaultGenomeDialog logic_;
  QComboBox* genomes_;
  QComboBox* sessions_;
};

}  // namespace korvan::gui
