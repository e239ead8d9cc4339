/*
 * Builds a generic dialog from a command's Form. Each Field becomes a row of controls, stored in
 * controls_ under the field's key, either in one column or in one tab per page when the form has
 * pages. transfer() copies the controls into form_. Every handler calls it first, so the command's
 * FieldEnabled, FieldChanged, LeavePage and ConfirmForm rules read what is shown; values derived
 * by FieldChanged come back through showValue. Lambdas hold references to elements of
 * form_.fields, so those elements must stay in place while the dialog lives.
 */
#include "dialogs/form_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "commands/command_flow.h"
#include "commands/field_pickers.h"
#include "commands/tool_check.h"
#include "dialogs/dialog_layout.h"
#include "install/installation.h"
#include "dialogs/genome_config_dialog.h"
#include "platform.h"
#include "project/project.h"
#include "text/text.h"
#include "workbench.h"

namespace korvan::gui {

namespace {

// Strings cross between the command layer and Qt in the local 8-bit encoding, in both directions.
QString Text(const std::string& text) { return QString::fromLocal8Bit(text); }
std::string Bytes(const QString& text) { return text.toLocal8Bit().toStdString(); }

// The least width of every form dialog, passed to KeepCaptionWhole as its atLeast argument.
constexpr int kMinimumWidth = 420;

QLineEdit* PathBox(const std::string& text, QWidget* parent) {
  auto* edit = new QLineEdit(Text(text), parent);
  ShowPathStart(edit);
  return edit;
}

// The column of a field's row that takes the dialog's width: the box beside
// a label, else the list or combo box under its radio or label.
int WideColumn(const Field& field) {
  // For example, an Integer row has its label in column 0 and its box in column 1, so column 1
  // stretches. A multi-line Text has its edit in column 0 with the note below it, so column 0
  // stretches.
  switch (field.kind) {
    case FieldKind::Integer:
    case FieldKind::Real:
    case FieldKind::InputPath:
    case FieldKind::OutputPath:
      return 1;
    case FieldKind::Text:
      return field.multiLine ? 0 : 1;
    default:
      return 0;
  }
}

// Items are listed in order, so a combo index maps back into items. A selected item that is null
// or not among them leaves the index at -1, which transfer turns back into a null item.
QComboBox* ItemCombo(const std::vector<CItem*>& items, const CItem* selected, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  for (const CItem* item : items) combo->addItem(Text(item->name));
  const auto found = std::find(items.begin(), items.end(), selected);
  combo->setCurrentIndex(found == items.end() ? -1 : static_cast<int>(found - items.begin()));
  return combo;
}

}  // namespace

// The widgets must exist before applyEnabling runs, because it reads them through transfer. The
// caption set here also sets the width that build keeps whole.
FormDialog::FormDialog(Command& command, Form& form, const CommandContext& context,
                       Workbench& workbench, QWidget* parent)
    : QDialog(parent), command_(command), form_(form), context_(context), workbench_(workbench) {
  setWindowTitle(Text(command.caption()));
  build();
  applyEnabling();
}

void FormDialog::build() {
  auto* layout = new QVBoxLayout(this);
  KeepCaptionWhole(*layout, kMinimumWidth);
  // A note, not a refusal: the tool may be installed before OK is pressed.
  if (const auto note = MissingToolNote(command_, context_.installation.toolFolder)) {
    auto* label = new QLabel(Text(*note), this);
    label->setObjectName(QStringLiteral("missingToolNote"));
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  // A form without pages builds every field in one column; page -1 makes buildPage skip its page
  // filter.
  if (form_.pages.empty()) {
    buildPage(-1, layout, this);
  } else {
    // A property sheet: one tab a page; leaving a page runs its leave step.
    tabs_ = new QTabWidget(this);
    for (int page = 0; page < static_cast<int>(form_.pages.size()); ++page) {
      auto* widget = new QWidget(tabs_);
      auto* pageLayout = new QVBoxLayout(widget);
      buildPage(page, pageLayout, widget);
      pageLayout->addStretch(1);
      tabs_->addTab(widget, Text(form_.pages[static_cast<std::size_t>(page)]));
    }
    // This is connected only after all tabs are added, so the currentChanged that adding the first
    // tab emits never reaches pageChanged.
    connect(tabs_, &QTabWidget::currentChanged, this, &FormDialog::pageChanged);
    layout->addWidget(tabs_);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &FormDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Fields are laid out in form order. A group box is reused only while consecutive fields share its
// title, so a title that comes back after an ungrouped or differently grouped field starts a new
// box.
void FormDialog::buildPage(int page, QVBoxLayout* layout, QWidget* parent) {
  QGroupBox* group = nullptr;
  QVBoxLayout* groupLayout = nullptr;
  for (Field& field : form_.fields) {
    if (page >= 0 && field.page != page) continue;
    // Fields of one group title share its box.
    if (field.group.empty()) {
      group = nullptr;
      layout->addWidget(buildField(field, parent));
      continue;
    }
    if (group == nullptr || group->title() != Text(field.group)) {
      group = new QGroupBox(Text(field.group), parent);
      groupLayout = new QVBoxLayout(group);
      layout->addWidget(group);
    }
    groupLayout->addWidget(buildField(field, group));
  }
}

// Runs when the user picks another tab. shownPage_ still names the page being left, so both
// transfer's checks and the command's LeavePage judge that page before shownPage_ moves to index.
void FormDialog::pageChanged(int index) {
  auto problem = transfer();
  if (!problem) problem = command_.LeavePage(shownPage_, form_, context_);
  if (problem) {
    // The page that failed its checks stays shown.
    const QSignalBlocker blocker(tabs_);
    tabs_->setCurrentIndex(shownPage_);
    context_.platform.message(*problem);
    return;
  }
  shownPage_ = index;
}

// Builds one field's row and records its controls under field.key. main is the control that
// transfer reads; path and browse exist only for path kinds and source pairs; buttons holds radios
// in option order.
QWidget* FormDialog::buildField(Field& field, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* grid = new QGridLayout(row);
  grid->setContentsMargins(0, 0, 0, 0);
  // Lists and boxes take the width; labels, buttons and units keep theirs.
  grid->setColumnStretch(WideColumn(field), 1);
  Controls& controls = controls_[field.key];
  // The button captures the field by reference and the edit by pointer; browse writes the chosen
  // path back into that edit.
  const auto browseButton = [&](QLineEdit* edit) {
    auto* button = new QPushButton(QStringLiteral("..."), row);
    button->setMaximumWidth(32);
    connect(button, &QPushButton::clicked, this, [this, &field, edit] { browse(field, edit); });
    return button;
  };

  switch (field.kind) {
    // Two radios choose between a project item (option 0, with the combo) and a file path (option
    // 1, with the box and its browse button). field.number 1 checks the second radio and any other
    // value the first. options.at throws std::out_of_range if there are fewer than two options.
    case FieldKind::SourcePair: {
      auto* group = new QButtonGroup(row);
      for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(Text(field.options.at(static_cast<std::size_t>(i))), row);
        group->addButton(radio, i);
        controls.buttons.push_back(radio);
        connect(radio, &QRadioButton::clicked, this, &FormDialog::applyEnabling);
      }
      controls.buttons[static_cast<std::size_t>(field.number == 1 ? 1 : 0)]->setChecked(true);
      controls.main = ItemCombo(field.candidates, field.item, row);
      controls.path = PathBox(field.text, row);
      controls.browse = browseButton(controls.path);
      // Rows 0 to 3 hold radio, combo, radio, path. Spanning two columns makes the combo and
      // radios as wide as the path box and its button together.
      grid->addWidget(controls.buttons[0], 0, 0, 1, 2);
      grid->addWidget(controls.main, 1, 0, 1, 2);
      grid->addWidget(controls.buttons[1], 2, 0, 1, 2);
      grid->addWidget(controls.path, 3, 0);
      grid->addWidget(controls.browse, 3, 1);
      break;
    }
    case FieldKind::Genome: {
      if (!field.label.empty()) grid->addWidget(new QLabel(Text(field.label), row), 0, 0, 1, 2);
      controls.main = ItemCombo(field.candidates, field.item, row);
      auto* advanced = new QPushButton(QStringLiteral("Advanced ..."), row);
      // After the genome configuration dialog closes, the project's views are refreshed, whatever
      // the user did in it.
      connect(advanced, &QPushButton::clicked, this, [this] {
        CGenomeConfigDlg(context_.project, context_.installation.toolFolder, this).exec();
        context_.platform.refreshViews(context_.project);
      });
      grid->addWidget(controls.main, 1, 0);
      grid->addWidget(advanced, 1, 1);
      break;
    }
    case FieldKind::Item: {
      if (!field.label.empty()) grid->addWidget(new QLabel(Text(field.label), row), 0, 0);
      auto* combo = ItemCombo(field.candidates, field.item, row);
      // activated fires only on a user's choice, not on setCurrentIndex, so showValue's updates
      // never loop back into choose.
      connect(combo, &QComboBox::activated, this, [this, &field] { choose(field.key); });
      controls.main = combo;
      grid->addWidget(controls.main, 1, 0);
      break;
    }
    case FieldKind::Text:
      if (field.multiLine) {
        controls.main = new QPlainTextEdit(Text(field.text), row);
        grid->addWidget(controls.main, 0, 0);
        // The label of a text of several lines is a note under it.
        if (!field.label.empty()) grid->addWidget(new QLabel(Text(field.label), row), 1, 0);
        break;
      }
      // A single-line Text falls through to the path layout: a label and a line edit, without a
      // browse button because of the kind check below.
      [[fallthrough]];
    case FieldKind::InputPath:
    case FieldKind::OutputPath: {
      if (!field.label.empty()) grid->addWidget(new QLabel(Text(field.label), row), 0, 0);
      controls.path = PathBox(field.text, row);
      controls.main = controls.path;
      grid->addWidget(controls.path, 0, 1);
      if (field.kind != FieldKind::Text) grid->addWidget(controls.browse = browseButton(controls.path), 0, 2);
      break;
    }
    case FieldKind::Integer:
    case FieldKind::Real: {
      grid->addWidget(new QLabel(Text(field.label), row), 0, 0);
      // %g keeps six significant digits and switches to exponent form for small values, so 0.5
      // shows as 0.5 and 0.0000001 as 1e-07.
      const QString value = field.kind == FieldKind::Integer ? QString::number(field.number)
                                                             : Text(Sprintf("%g", field.real));
      controls.main = new QLineEdit(value, row);
      grid->addWidget(controls.main, 0, 1);
      if (!field.unit.empty()) grid->addWidget(new QLabel(Text(field.unit), row), 0, 2);
      break;
    }
    case FieldKind::Check: {
      auto* check = new QCheckBox(Text(field.label), row);
      check->setChecked(field.number != 0);
      connect(check, &QCheckBox::toggled, this, &FormDialog::applyEnabling);
      controls.main = check;
      grid->addWidget(check, 0, 0);
      break;
    }
    case FieldKind::Radio: {
      if (!field.label.empty()) grid->addWidget(new QLabel(Text(field.label), row), 0, 0);
      auto* group = new QButtonGroup(row);
      for (std::size_t i = 0; i < field.options.size(); ++i) {
        auto* radio = new QRadioButton(Text(field.options[i]), row);
        group->addButton(radio, static_cast<int>(i));
        // field.number is the index of the checked option; a number outside the options checks
        // none of them.
        radio->setChecked(static_cast<int>(i) == field.number);
        // toggled reruns enabling for both the radio turned off and the one turned on. clicked
        // fires only for the user and lets the command derive other fields.
        connect(radio, &QRadioButton::toggled, this, &FormDialog::applyEnabling);
        connect(radio, &QRadioButton::clicked, this, [this, &field] { choose(field.key); });
        controls.buttons.push_back(radio);
        grid->addWidget(radio, static_cast<int>(i) + 1, 0);
      }
      break;
    }
    case FieldKind::ItemList: {
      if (!field.label.empty()) grid->addWidget(new QLabel(Text(field.label), row), 0, 0);
      auto* list = new QListWidget(row);
      // Items are added in candidate order so that transfer can map selected rows back by index.
      list->setSelectionMode(QAbstractItemView::ExtendedSelection);
      for (const CItem* item : field.candidates) list->addItem(Text(item->name));
      controls.main = list;
      grid->addWidget(list, 1, 0);
      break;
    }
  }
  return row;
}

void FormDialog::browse(Field& field, QLineEdit* edit) {
  transfer();  // the picker reads the check box that spares the overwrite question
  const auto text = PickFieldPath(form_, field, Bytes(edit->text()), context_.project);
  // A cancelled picker leaves the box as it was.
  if (!text) return;
  edit->setText(Text(*text));
  ShowPathStart(edit);
}

// Runs once after build and again on every check, radio or choice change. Each field's controls
// follow FieldEnabled, and for a source pair the side its radios exclude is disabled too.
void FormDialog::applyEnabling() {
  // The command's rules read the choices as they are shown now.
  transfer();
  for (Field& field : form_.fields) {
    Controls& controls = controls_[field.key];
    const bool enabled = command_.FieldEnabled(form_, field);
    if (field.kind == FieldKind::SourcePair) {
      // For example, with a source pair enabled and its first radio checked, the combo is enabled
      // and the path box and its button are disabled; with the second radio checked, it is the
      // reverse.
      const bool fromProject = controls.buttons[0]->isChecked();
      controls.main->setEnabled(enabled && fromProject);
      controls.path->setEnabled(enabled && !fromProject);
      controls.browse->setEnabled(enabled && !fromProject);
      continue;
    }
    if (controls.main) controls.main->setEnabled(enabled);
    if (controls.browse) controls.browse->setEnabled(enabled);
    for (QAbstractButton* radio : controls.buttons) radio->setEnabled(enabled);
  }
}

// Runs when the user picks in an Item combo or clicks a Radio. A copy of the fields taken before
// FieldChanged means only the fields whose value the command changed are redrawn. The other fields
// keep what the user typed, even text that did not parse.
void FormDialog::choose(const std::string& key) {
  transfer();
  const std::vector<Field> before = form_.fields;
  command_.FieldChanged(key, form_);
  // Fields are paired by index before and after, which holds only while FieldChanged neither adds
  // nor removes fields.
  for (std::size_t i = 0; i < form_.fields.size(); ++i) {
    const Field& field = form_.fields[i];
    const Field& was = before[i];
    if (field.number != was.number || field.real != was.real || field.text != was.text ||
        field.item != was.item) {
      showValue(field);
    }
  }
  applyEnabling();
}

// Writes one field's value back into its control. The static casts rely on buildField having made
// main the matching widget type for the kind.
void FormDialog::showValue(const Field& field) {
  Controls& controls = controls_[field.key];
  switch (field.kind) {
    case FieldKind::Integer:
      static_cast<QLineEdit*>(controls.main)->setText(QString::number(field.number));
      break;
    case FieldKind::Real:
      static_cast<QLineEdit*>(controls.main)->setText(Text(Sprintf("%g", field.real)));
      break;
    case FieldKind::Check:
      static_cast<QCheckBox*>(controls.main)->setChecked(field.number != 0);
      break;
    case FieldKind::Radio:
      for (std::size_t i = 0; i < controls.buttons.size(); ++i) {
        controls.buttons[i]->setChecked(static_cast<int>(i) == field.number);
      }
      break;
    case FieldKind::Genome:
    case FieldKind::Item: {
      const auto found = std::find(field.candidates.begin(), field.candidates.end(), field.item);
      static_cast<QComboBox*>(controls.main)
          ->setCurrentIndex(found == field.candidates.end()
                                ? -1
                                : static_cast<int>(found - field.candidates.begin()));
      break;
    }
    case FieldKind::Text:
      if (field.multiLine) {
        static_cast<QPlainTextEdit*>(controls.main)->setPlainText(Text(field.text));
        break;
      }
      [[fallthrough]];
    case FieldKind::InputPath:
    case FieldKind::OutputPath:
      controls.path->setText(Text(field.text));
      ShowPathStart(controls.path);
      break;
    case FieldKind::SourcePair:
    case FieldKind::ItemList:
      break;  // no command derives these
  }
}

// Puts block directly after the field's row in the page column, or after the field's group box
// when it has one, so the block never lands inside the box.
void FormDialog::insertBlockAfter(const std::string& key, QWidget* block) {
  // A field's row sits in its group box when it has a group, else directly
  // in the page's column of blocks.
  QWidget* row = control(key)->parentWidget();
  QWidget* fieldBlock = qobject_cast<QGroupBox*>(row->parentWidget()) ? row->parentWidget() : row;
  // The cast holds because rows and group boxes are only added to a QVBoxLayout, either the
  // dialog's or a tab page's.
  auto* column = static_cast<QVBoxLayout*>(fieldBlock->parentWidget()->layout());
  column->insertWidget(column->indexOf(fieldBlock) + 1, block);
}

// Copies every control into form_.fields and returns only the first problem found. Fields after a
// bad one are still copied, and a value that does not parse leaves the field's previous value in
// place.
std::optional<std::string> FormDialog::transfer() {
  std::optional<std::string> problem;
  for (Field& field : form_.fields) {
    Controls& controls = controls_[field.key];
    switch (field.kind) {
      case FieldKind::SourcePair: {
        // Both the item and the path are stored, whichever radio is checked.
        field.number = controls.buttons[1]->isChecked() ? 1 : 0;
        const int index = static_cast<QComboBox*>(controls.main)->currentIndex();
        field.item = index >= 0 ? field.candidates[static_cast<std::size_t>(index)] : nullptr;
        field.text = Bytes(controls.path->text());
        break;
      }
      case FieldKind::Genome:
      case FieldKind::Item: {
        const int index = static_cast<QComboBox*>(controls.main)->currentIndex();
        field.item = index >= 0 ? field.candidates[static_cast<std::size_t>(index)] : nullptr;
        break;
      }
      case FieldKind::Text:
        if (field.multiLine) {
          // Lines end as a text loaded from the settings has them.
          QString text = static_cast<QPlainTextEdit*>(controls.main)->toPlainText();
          // For example, text typed as a, newline, b is stored as a, CR LF, b.
          field.text = Bytes(text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
          break;
        }
        [[fallthrough]];
      case FieldKind::InputPath:
      case FieldKind::OutputPath:
        field.text = Bytes(controls.path->text());
        break;
      case FieldKind::Integer: {
        bool ok = false;
        // After trimming, " 12 " reads as 12. "3.5", or a value beyond int's range, fails, and the
        // field keeps its old number.
        const int value = static_cast<QLineEdit*>(controls.main)->text().trimmed().toInt(&ok);
        if (!ok) {
          if (!problem) problem = "Please enter an integer.";
          break;
        }
        field.number = value;
        // The range check runs on the number just stored, so an out-of-range value is kept in the
        // field while its problem is reported.
        if (auto range = RangeProblem(field); range && !problem) problem = range;
        break;
      }
      case FieldKind::Real: {
        bool ok = false;
        const double value = static_cast<QLineEdit*>(controls.main)->text().trimmed().toDouble(&ok);
        if (!ok) {
          if (!problem) problem = "Please enter a number.";
          break;
        }
        field.real = value;
        break;
      }
      case FieldKind::Check:
        field.number = static_cast<QCheckBox*>(controls.main)->isChecked() ? 1 : 0;
        break;
      case FieldKind::Radio:
        for (std::size_t i = 0; i < controls.buttons.size(); ++i) {
          // With no radio checked, field.number keeps its old value.
          if (controls.buttons[i]->isChecked()) field.number = static_cast<int>(i);
        }
        break;
      case FieldKind::ItemList: {
        field.selection.clear();
        auto* list = static_cast<QListWidget*>(controls.main);
        for (int i = 0; i < list->count(); ++i) {
          // Rows match candidates one to one, because buildField added them in that order.
          if (list->item(i)->isSelected()) field.selection.push_back(field.candidates[static_cast<std::size_t>(i)]);
        }
        break;
      }
    }
  }
  return problem;
}

// OK first copies and checks the fields, then lets ConfirmForm judge the whole form, passing the
// shown page only when the form has tabs. Any problem is shown and keeps the dialog open.
void FormDialog::accept() {
  auto problem = transfer();
  if (!problem) {
    problem = ConfirmForm(command_, form_, context_,
                          tabs_ != nullptr ? std::optional<int>(shownPage_) : std::nullopt);
  }
  if (problem) {
    context_.platform.message(*problem);
    return;
  }
  QDialog::accept();
}

// Returns null for an unknown key; otherwise it returns the field's main control, which callers
// cast according to the field's kind.
QWidget* FormDialog::control(const std::string& key) const {
  const auto found = controls_.find(key);
  return found == controls_.end() ? nullptr : found->second.main;
}

QLineEdit* FormDialog::pathEdit(const std::string& key) const {
  const auto found = controls_.find(key);
  return found == controls_.end() ? nullptr : found->second.path;
}

// index counts the radios of a Radio or SourcePair field in option order; an index out of range
// gives null.
QAbstractButton* FormDialog::button(const std::string& key, int index) const {
  const auto found = controls_.find(key);
  if (found == controls_.end() || index < 0 ||
      index >= static_cast<int>(found->second.buttons.size())) {
    return nullptr;
  }
  return found->second.buttons[static_cast<std::size_t>(index)];
}

}  // namespace korvan::gui
