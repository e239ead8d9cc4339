#pragma once
// A text file shown read-only in a window of the workbench: a motif matrix
// opened by "Display file", whatever program the desktop maps its
// extension to.

#include <QWidget>
#include <string>

#include "command_target.h"

class QPlainTextEdit;

namespace korvan::gui {

class Workbench;

class TextWindow : public QWidget, public CommandTarget {
  Q_OBJECT

 public:
  TextWindow(Workbench& workbench, std::string path);

  // Reads the file again; false, after the message, when it cannot be read.
  bool load();
  const std::string& path() const { return path_; }
  QPlainTextEdit* editor() const { return editor_; }

  bool handlesCommand(int id) const override;
  void runCommand(int id) override;

 private:
  Workbench& workbench_;
  std::string path_;
  QPlainTextEdit* editor_;
};

}  // namespace korvan::gui
