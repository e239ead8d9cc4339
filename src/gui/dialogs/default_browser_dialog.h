#pragma once
#include <QDialog>

#include "browser/default_browser_dialog.h"

class QComboBox;
class QRadioButton;

namespace korvan::gui {

// "Default Browser": the project's own browser or the UCSC Genome Browser,
// and the UCSC genome.
class CDefaultBrowserDlg : public QDialog {
  Q_OBJECT

 public:
  CDefaultBrowserDlg(CKorvanProject& project, QWidget* parent = nullptr);

  QRadioButton* ownBrowser() const { return ownBrowser_; }
  QRadioButton* ucscBrowser() const { return ucscBrowser_; }
  QComboBox* genomes() const { return genomes_; }

  void accept() override;

 private:
  DefaultBrowserDialog logic_;
  QRadioButton* ownBrowser_;
  QRadioButton* ucscBrowser_;
  QComboBox* genomes_;
};

}  // namespace korvan::gui
