#pragma once
// One dialog for every analysis command: the form's fields laid out in their
// groups, the source pairs and check boxes enabling their controls as they
// are clicked, and OK running the command's checks before it closes.

#include <QDialog>
#include <map>
#include <string>

#include "commands/command.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QVBoxLayout;

namespace korvan::gui {

class Workbench;

class FormDialog : public QDialog {
  Q_OBJECT

 public:
  FormDialog(Command& command, Form& form, const CommandContext& context, Workbench& workbench,
             QWidget* parent = nullptr);

  // The controls of a field, for tests: the main control (combo box, line
  // edit, check box, list) and, for radio groups and source pairs, the
  // buttons in order.
  QWidget* control(const std::string& key) const;
  QLineEdit* pathEdit(const std::string& key) const;
  QAbstractButton* button(const std::string& key, int index) const;
  // A property sheet's pages; nullptr for a plain dialog.
  QTabWidget* pages() const { return tabs_; }

  void accept() override;

 private:
  struct Controls {
    QWidget* main = nullptr;       // the combo, edit, check box or list
    QLineEdit* path = nullptr;     // a source pair's external path
    QWidget* browse = nullptr;     // its "..." button
    std::vector<QAbstractButton*> buttons;  // radio buttons
  };

  void build();
  // The fields of one sheet page (-1: all, for a plain dialog).
  void buildPage(int page, QVBoxLayout* layout, QWidget* parent);
  void pageChanged(int index);
  QWidget* buildField(Field& field, QWidget* parent);
  void browse(Field& field, QLineEdit* edit);
  // Sets the controls' enabled states from the radio pairs and check boxes.
  void applyEnabling();
  // Control values into the form; the message when a number does not read.
  std::optional<std::string> transfer();

  Command& command_;
  Form& form_;
  const CommandContext& context_;
  Workbench& workbench_;
  std::map<std::string, Controls> controls_;
  QTabWidget* tabs_ = nullptr;  // a property sheet's pages
  int shownPage_ = 0;
};

}  // namespace korvan::gui
