#pragma once
// One dialog for every analysis command: the form's fields laid out in their
// groups, the source pairs, check boxes and radios enabling controls and
// deriving values as they are clicked, and OK running the command's checks
// before it closes.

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

 protected:
  // A hand-made sheet adds a block of its own below a field's block.
  void insertBlockAfter(const std::string& key, QWidget* block);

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
  // Sets the controls' enabled states as the command's rules give them for
  // the values shown.
  void applyEnabling();
  // A radio or combo box entry was chosen: the command derives what follows
  // from it, and the controls of the values it changed show them.
  void choose(const std::string& key);
  void showValue(const Field& field);
  // Control values into the form; the message of the first number that does
  // not read (the others are taken all the same).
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
