#pragma once
#include <QDialog>

namespace korvan::gui {

// "About Korvan": the program's icon, two lines of text and OK.
class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace korvan::gui
