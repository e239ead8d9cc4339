// What a person sees of the dialogs: every text whole, path boxes that take
// the dialog's width and show where their path begins, the pickers behind
// "..." and the page set-up of "Print Setup...".

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QTimer>

#include "commands/command_flow.h"
#include "commands/command_ids.h"
#include "commands/command_registry.h"
#include "dialogs/default_genome_dialog.h"
#include "dialogs/form_dialog.h"
#include "gui_fixture.h"

namespace korvan::gui {
namespace {

const std::string kLongFolder = "/data/projects/chip-seq/2026/experiment-with-a-long-name/";

// Texts that a layout squeezed below what they need are cut off.
void ExpectTextsWhole(const QWidget& dialog) {
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    if (!label->isVisible() || label->wordWrap()) continue;
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
  }
  for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
    if (!button->isVisible() || button->text().isEmpty()) continue;
    // A push button's hint holds the style's least width, not its text's.
    const int needed = qobject_cast<const QPushButton*>(button)
                           ? button->fontMetrics().horizontalAdvance(button->text())
                           : button->sizeHint().width();
    EXPECT_GE(button->width(), needed) << button->text().toStdString();
  }
  for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
    if (!group->isVisible()) continue;
    EXPECT_GE(group->width(), group->minimumSizeHint().width()) << group->title().toStdString();
  }
}

class DialogLayout : public testing::MatchedControlTest {
 protected:
  CommandContext context() {
    return CommandContext{document->project(), workbench->installation(), *platform};
  }
};

TEST_F(DialogLayout, EveryCommandDialogShowsItsTextsWholeAndItsPathsFromTheStart) {
  for (const auto& factory : CommandFactories()) {
    std::unique_ptr<Command> command = factory();
    SCOPED_TRACE(command->caption());
    const CommandContext context = this->context();
    Form form = PrepareForm(*command, context);
    std::vector<std::string> pathKeys;
    for (Field& field : form.fields) {
      if (field.kind == FieldKind::InputPath || field.kind == FieldKind::OutputPath ||
          field.kind == FieldKind::SourcePair) {
        field.text = kLongFolder + field.key + ".txt";
        pathKeys.push_back(field.key);
      }
    }
    FormDialog dialog(*command, form, context, *workbench);
    dialog.show();
    QApplication::processEvents();
    ExpectTextsWhole(dialog);

    std::map<std::string, int> widths;
    for (const std::string& key : pathKeys) {
      QLineEdit* edit = dialog.pathEdit(key);
      EXPECT_EQ(edit->cursorPosition(), 0) << key;
      widths[key] = edit->width();
    }
    dialog.resize(dialog.width() + 300, dialog.height());
    QApplication::processEvents();
    for (const std::string& key : pathKeys) {
      // A box on a sheet page that is not shown keeps its old geometry.
      if (!dialog.pathEdit(key)->isVisible()) continue;
      EXPECT_GE(dialog.pathEdit(key)->width(), widths[key] + 200) << key << " stretches";
    }
  }
}

TEST_F(DialogLayout, BrowseButtonsStartAtTheBoxAndShowTheChoiceFromItsStart) {
  const std::string data = scratch.Folder("data");
  const std::string chosen = scratch.Folder("results") + "reads-with-a-long-name.aln";
  std::unique_ptr<Command> command = CreateCommand(cmd::ElandToAln);
  const CommandContext context = this->context();
  Form form = PrepareForm(*command, context);
  FormDialog dialog(*command, form, context, *workbench);
  dialog.show();
  QLineEdit* output = dialog.pathEdit("OutputPath");
  output->setText(QString::fromStdString(data + "old.aln"));
  static_cast<QCheckBox*>(dialog.control("Append"))->setChecked(true);
  platform->saveFileAnswers.push_back(chosen);
  auto* browse = output->parentWidget()->findChild<QPushButton*>();
  ASSERT_NE(browse, nullptr);
  browse->click();
  EXPECT_EQ(platform->calls.back(), "saveFile: All Files (*.*)|*.*|| . @ " + data + "old.aln")
      << "appending asks nothing about overwriting";
  EXPECT_EQ(output->text().toStdString(), chosen);
  EXPECT_EQ(output->cursorPosition(), 0);
}

TEST_F(DialogLayout, DefaultGenomeListsAreSortedAndPrintSetupShowsThePageSetup) {
  const std::string genomePath =
      scratch.Write("alpha.kvs", "[item1]\ntype=genomedatabase\nitem_name=Alpha\nspecies=a\n");
  ASSERT_TRUE(document->project().LoadGenomeDatabaseFile(genomePath));
  CDefaultGenomeDlg genomes(document->project());
  const auto* combo = genomes.findChildren<QComboBox*>().front();
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), "Alpha");
  EXPECT_EQ(combo->itemText(1), "hg18");

  // The page set-up shows where the system has a printer; elsewhere the
  // person learns why nothing can be set up.
  bool shown = false;
  QTimer::singleShot(0, [&shown] {
    shown = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget()) != nullptr;
    if (auto* modal = QApplication::activeModalWidget()) modal->close();
  });
  window().dispatch(cmd::FilePrintSetup);
  QApplication::processEvents();  // the timer runs while its flag lives
  EXPECT_TRUE(shown || platform->messages == std::vector<std::string>{"No printer is installed."});
}

}  // namespace
}  // namespace korvan::gui
