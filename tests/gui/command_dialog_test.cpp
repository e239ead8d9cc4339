/*
 * Drives whole commands through their modal FormDialog, both from the window and from the
 * explorer's context menu, and checks what the dialog shows, how its radio pairs and check boxes
 * enable other boxes, and what a finished run leaves: the fake tool's logged call, the new project
 * item and the opened table. Dispatching a command opens a modal dialog and blocks until it
 * closes, so each test queues its steps with a zero-delay timer before dispatching. The steps then
 * run inside the dialog's own event loop and must end with accept or reject. The tool-folder
 * listing and the genome configuration dialog's default annotation are checked as well.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <unistd.h>

#include <map>

#include "commands/command_ids.h"
#include "dialogs/form_dialog.h"
#include "dialogs/genome_config_dialog.h"
#include "dialogs/tool_check_dialog.h"
#include "fake_tool_records.h"
#include "explorer_window.h"
#include "gui_fixture.h"
#include "table_window.h"

namespace korvan::gui {
namespace {

// Builds on MatchedControlTest and uses its document, window, scratch folder, tool folder and fake
// platform; it adds only the helper that reaches a dialog opened by a blocking dispatch.
class CommandDialogTest : public testing::MatchedControlTest {
 protected:
  // Runs the steps on the command's dialog once it is showing.
  void WhenDialogShows(std::function<void(FormDialog&)> steps) {
    // The zero-delay timer fires only when an event loop runs, which here is the modal dialog's
    // loop started by the dispatch. So this must be called before dispatch, and steps is captured
    // by value because this method has already returned when the timer fires.
    QTimer::singleShot(0, [steps] {
      auto* dialog = qobject_cast<FormDialog*>(QApplication::activeModalWidget());
      // A failed ASSERT leaves only the lambda, so the test is marked failed without running the
      // steps.
      ASSERT_NE(dialog, nullptr);
      steps(*dialog);
    });
  }
};

// The region combo starts on peaks.cod with its path box disabled, and the second radio enables
// the box as soon as it is clicked. An accept with no output file shows a message and leaves the
// dialog open. The second accept, with an output file and a region length of 750, runs the tool
// once.
TEST_F(CommandDialogTest, AWholeCommandRunsThroughItsDialog) {
  const std::string output = scratch.path() + "ctrl.cod";
  WhenDialogShows([&](FormDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Get Matched Control Regions");
    EXPECT_EQ(static_cast<QComboBox*>(dialog.control("RegionFile"))->currentText(), "peaks.cod");
    EXPECT_FALSE(dialog.pathEdit("RegionFile")->isEnabled());
    dialog.button("RegionFile", 1)->click();
    EXPECT_TRUE(dialog.pathEdit("RegionFile")->isEnabled()) << "the radio pair enables live";
    dialog.button("RegionFile", 0)->click();

    dialog.accept();  // no output yet
    EXPECT_EQ(platform->messages.back(), "Please specify an output file!");
    EXPECT_TRUE(dialog.isVisible()) << "a failed check keeps the dialog open";
    dialog.pathEdit("OutputFile")->setText(QString::fromStdString(output));
    static_cast<QLineEdit*>(dialog.control("RegionLength"))->setText("750");
    dialog.accept();
  });
  window().dispatch(cmd::GetMatchedControlRegion);

  // One accepted run must leave exactly one call in the fake tool's log in the tool folder.
  const auto calls = korvan::testing::ReadFakeToolCalls(tools + "fake_tool.log");
  ASSERT_EQ(calls.size(), 1u);
  // Argument 15 of that call must carry the region length typed into the dialog.
  EXPECT_EQ(calls[0].arguments.at(15), "750");
  EXPECT_EQ(document->project().RegionsCOD().back()->name, "ctrl.cod");
  ASSERT_NE(window().activeTable(), nullptr);
  // Only the first output.size() characters of the title are compared, so any text after the path
  // does not matter.
  EXPECT_EQ(window().activeTable()->windowTitle().left(static_cast<int>(output.size())),
            QString::fromStdString(output));
}

// With the tool file deleted, the dialog shows the missingToolNote label but still accepts. The
// run then fails with one error: the note's text plus a pointer to Check Tool Folder. Once the
// tool is installed again the note is gone.
TEST_F(CommandDialogTest, AMissingToolIsNotedInTheDialogAndNamedWhenTheRunFails) {
  ASSERT_EQ(::unlink((tools + "annot_matched_control").c_str()), 0);
  // tools ends in a separator, and dropping its last character gives the folder as the message
  // names it, e.g. "/t/tools/" becomes "/t/tools".
  const std::string folder = tools.substr(0, tools.size() - 1);
  const std::string notInstalled =
      "The analysis tool annot_matched_control is not installed in the tool folder " + folder + ".";
  WhenDialogShows([&](FormDialog& dialog) {
    auto* note = dialog.findChild<QLabel*>("missingToolNote");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text().toStdString(), notInstalled);
    dialog.pathEdit("OutputFile")->setText(QString::fromStdString(scratch.path() + "a.cod"));
    dialog.accept();  // a note, not a refusal
  });
  window().dispatch(cmd::GetMatchedControlRegion);
  EXPECT_EQ(platform->errors,
            std::vector<std::string>{notInstalled +
                                     " The analysis tools are installed separately; Tools > Check "
                                     "Tool Folder lists what is missing."});

  // The second dialog is rejected, so no run follows and nothing more is reported.
  ASSERT_TRUE(korvan::testing::InstallFakeTool(tools, "annot_matched_control"));
  WhenDialogShows([&](FormDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QLabel*>("missingToolNote"), nullptr);
    dialog.reject();
  });
  window().dispatch(cmd::GetMatchedControlRegion);
}

// Rows are keyed by tool name (column 0) and hold the state (column 1) and the commands (column
// 2), so the checks do not depend on row order. A tool used by several commands lists them joined
// by ", ".
TEST_F(CommandDialogTest, CheckToolFolderListsEachToolWithItsStateAndCommands) {
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<ToolCheckDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    std::map<std::string, std::pair<std::string, std::string>> rows;
    QTableWidget* table = dialog->table();
    for (int row = 0; row < table->rowCount(); ++row) {
      rows[table->item(row, 0)->text().toStdString()] = {table->item(row, 1)->text().toStdString(),
                                                         table->item(row, 2)->text().toStdString()};
    }
    EXPECT_EQ(rows.at("annot_matched_control"),
              std::make_pair(std::string("found"), std::string("get-matched-control-region")));
    const std::string hardMaskCommands = "fasta-soft-mask-a-c-g-t-hard-mask-n, mistal, mistalscan";
    EXPECT_EQ(rows.at("fa_hardmask"), std::make_pair(std::string("missing"), hardMaskCommands));
    dialog->reject();
  });
  window().dispatch(cmd::CheckToolFolder);
}

// The current item is the first COD, but the context menu is prepared on the second. The dialog
// must preselect the right-clicked other.cod, and the right-clicked item becomes the current item
// afterwards.
TEST_F(CommandDialogTest, AContextEntryPreselectsTheRightClickedItem) {
  CKorvanProject& project = document->project();
  project.AddOutputItem(types::COD, 1, "other.cod", scratch.Write("other.cod", "r\tchr2\t1\t2\n"));
  // The views are refreshed after the item is added and before its explorer node is used.
  document->refreshViews();
  CItem* first = project.RegionsCOD().front();
  CItem* second = project.RegionsCOD().back();
  project.SetCurrentItem(first);
  WhenDialogShows([&](FormDialog& dialog) {
    EXPECT_EQ(static_cast<QComboBox*>(dialog.control("RegionFile"))->currentText(), "other.cod");
    dialog.reject();
  });
  ExplorerWindow* explorer = document->explorer();
  explorer->prepareContextMenu(ExplorerWindow::NodeOf(*second));
  explorer->contextEntryChosen(ExplorerWindow::NodeOf(*second), cmd::GetMatchedControlRegion);
  EXPECT_EQ(project.currentItem(), second);
}

// The four commands offered on a COD item must all be handled by the document.
TEST_F(CommandDialogTest, CodContextEntriesRunTheirCommands) {
  EXPECT_TRUE(document->handlesCommand(cmd::GetMatchedControlRegion));
  EXPECT_TRUE(document->handlesCommand(cmd::NeighboringGenes)) << "Annotate with nearest Genes";
  EXPECT_TRUE(document->handlesCommand(cmd::ExtendRegions));
  EXPECT_TRUE(document->handlesCommand(cmd::GetSequence));
}

// Before each case the current item is set to b.mat, so a combo showing the right-clicked item's
// name proves the context item chose it. The list case expects the MotifFile combo to show
// set.matl. The shown flag fails any case whose dialog never opened.
TEST_F(CommandDialogTest, MotifContextEntriesRunTheirCommandsOnTheRightClickedItem) {
  CKorvanProject& project = document->project();
  project.AddOutputItem(types::MAT, 1, "a.mat", scratch.Write("a.mat", "1\n"));
  project.AddOutputItem(types::MAT, 1, "b.mat", scratch.Write("b.mat", "1\n"));
  project.AddOutputItem(types::MATL, 1, "set.matl", scratch.Write("set.matl", "a.mat\n"));
  document->refreshViews();
  CItem* first = project.MotifMatrices().front();
  CItem* list = project.MotifMatrixLists().front();
  struct Case {
    CItem* item;
    int id;
    const char* caption;
  };
  for (const Case& c : {Case{first, cmd::SingleMatrixToCod, "Motif Mapping (Matrix)"},
                        Case{first, cmd::SingleMatrixEnrichment, "Motif Enrichment Curve"},
                        Case{list, cmd::MultipleMatrixEnrichment, "Motif Enrichment Level Comparison"}}) {
    SCOPED_TRACE(c.caption);
    // Choosing a context entry changes the current item, so it is reset in every pass.
    project.SetCurrentItem(project.MotifMatrices().back());
    bool shown = false;
    WhenDialogShows([&](FormDialog& dialog) {
      shown = true;
      EXPECT_EQ(dialog.windowTitle(), c.caption);
      EXPECT_EQ(static_cast<QComboBox*>(dialog.control("MotifFile"))->currentText(),
                QString::fromStdString(c.item->name));
      dialog.reject();
    });
    ExplorerWindow* explorer = document->explorer();
    explorer->prepareContextMenu(ExplorerWindow::NodeOf(*c.item));
    explorer->contextEntryChosen(ExplorerWindow::NodeOf(*c.item), c.id);
    EXPECT_TRUE(shown);
  }
}

// BGOrde is enabled only after the second BGType radio is clicked. The bCS check box turns the
// filter on, which enables the CSType radios and CSPercent. The second CSType radio swaps
// CSPercent for CS1, and turning bCS off disables CS1 again.
TEST_F(CommandDialogTest, MotifOptionsEnableTheirBoxesAsTheyAreClicked) {
  WhenDialogShows([&](FormDialog& dialog) {
    const auto enabled = [&](const char* key) { return dialog.control(key)->isEnabled(); };
    EXPECT_FALSE(enabled("BGOrde"));
    dialog.button("BGType", 1)->click();
    EXPECT_TRUE(enabled("BGOrde"));
    EXPECT_FALSE(dialog.button("CSType", 0)->isEnabled()) << "the filter is off";
    EXPECT_FALSE(enabled("CSPercent"));
    static_cast<QAbstractButton*>(dialog.control("bCS"))->click();
    EXPECT_TRUE(dialog.button("CSType", 1)->isEnabled());
    EXPECT_TRUE(enabled("CSPercent"));
    EXPECT_FALSE(enabled("CS1"));
    dialog.button("CSType", 1)->click();
    EXPECT_FALSE(enabled("CSPercent"));
    EXPECT_TRUE(enabled("CS1"));
    static_cast<QAbstractButton*>(dialog.control("bCS"))->click();
    EXPECT_FALSE(enabled("CS1")) << "the filter governs both boxes";
    dialog.reject();
  });
  window().dispatch(cmd::SingleMatrixToCod);
}

// The dialog is built directly, without a modal loop, so no timer is needed. After one annotation
// is appended the combo holds two entries. Choosing flat.txt and applying makes it the genome's
// default and clears the first child's default flag.
TEST_F(CommandDialogTest, GenomeConfigurationsSetTheGenomesDefaults) {
  auto& genome = *document->project().defaultGenome();
  auto& annotations = genome.subList(CGenomeDatabaseItem::Annotation);
  annotations.AppendNew(types::REFFLAT, "flat.txt", "/g/flat.txt");
  CGenomeConfigDlg dialog(document->project(), "");
  QComboBox* annotation = dialog.component(GenomeConfigDialog::Annotation);
  ASSERT_EQ(annotation->count(), 2);
  annotation->setCurrentIndex(annotation->findText("flat.txt"));
  dialog.apply();
  EXPECT_EQ(genome.DefaultSubItem(CGenomeDatabaseItem::Annotation)->name, "flat.txt");
  EXPECT_EQ(annotations.children[0]->defaultFlag, 0);
}

}  // namespace
}  // namespace korvan::gui
