// The tiling sheets: the import sheet is the generic one with a dataset
// combo box; the peak detection sheet lists the chosen dataset's samples,
// derives values and enables boxes as radios are clicked, and keeps a page
// whose checks fail.

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

#include "commands/command_flow.h"
#include "commands/command_ids.h"
#include "commands/command_registry.h"
#include "dialogs/tarnel_sheet.h"
#include "gui_fixture.h"

namespace korvan::gui {
namespace {

// Each test gets a project holding two datasets merged from one workspace file: the bartilingexp
// dataset norm1, whose samples c1 and c2 are in group 1 and t1 in group 2, and the affytilingexp
// dataset affy1.
class TilingSheet : public testing::GuiTest {
 protected:
  ProjectDocument* document = nullptr;

  void SetUp() override {
    GuiTest::SetUp();
    document = workbench->newProject();
    const std::string file = scratch.Write(
        "norm1.kvs",
        "[item1]\ntype=bartilingexp\nitem_name=norm1\nbar_folder=" + scratch.path() +
            "\nlib_num=1\nsample_num=3\ngroup_num=2\nsample_alias_1=c1\nsample_group_1=1\n"
            "bar_file_1_1=c1.bar\nsample_alias_2=c2\nsample_group_2=1\nbar_file_2_1=c2.bar\n"
            "sample_alias_3=t1\nsample_group_3=2\nbar_file_3_1=t1.bar\n"
            "[item2]\ntype=affytilingexp\nitem_name=affy1\nbpmap_num=1\nbpmap_file_1=l.bpmap\n"
            "sample_num=1\ncel_file_1_1=a.cel\n");
    document->project().MergeWorkspace(file);
    // With norm1 as the current item, the peak detection sheet preselects it and the import sheet,
    // which offers only affy1, starts with nothing selected.
    document->project().SetCurrentItem(document->project().BarDatasets().at(0));
  }
  // Bundles the project, the installation and the platform, which PrepareForm and the sheets read.
  CommandContext Context() {
    return CommandContext{document->project(), workbench->installation(), *platform};
  }
};

// The cast is unchecked, so the key must name a control that is a line edit.
QLineEdit* Edit(FormDialog& dialog, const char* key) {
  return static_cast<QLineEdit*>(dialog.control(key));
}

TEST_F(TilingSheet, PeakDetectionSheetFollowsItsClicks) {
  auto command = CreateCommand(cmd::TilingPeakDetection);
  const CommandContext context = Context();
  Form form = PrepareForm(*command, context);
  TarnelSheet sheet(*command, form, context, *workbench);
  EXPECT_EQ(sheet.windowTitle(), "Tarnel Peak Detection");
  ASSERT_EQ(sheet.pages()->count(), 3);
  EXPECT_EQ(sheet.pages()->tabText(1), "Pre/Post Processing (Optional)");

  EXPECT_EQ(static_cast<QComboBox*>(sheet.control("Dataset"))->currentText(), "norm1");
  QTableWidget* samples = sheet.samples();
  ASSERT_EQ(samples->rowCount(), 3);
  EXPECT_EQ(samples->horizontalHeaderItem(0)->text(), "Group");
  EXPECT_EQ(samples->item(2, 0)->text(), "2");
  EXPECT_EQ(samples->item(2, 1)->text(), "t1");
  // VarianceGroups starts as the group ids found in the sample table, 1 and 2, on one line.
  EXPECT_EQ(static_cast<QPlainTextEdit*>(sheet.control("VarianceGroups"))->toPlainText(), "1 2\n");

  // ComparisonType button 0 fills Pattern with 1>0.0 and leaves SelectionOffset disabled.
  sheet.button("ComparisonType", 0)->click();
  EXPECT_EQ(Edit(sheet, "Pattern")->text(), "1>0.0");
  EXPECT_FALSE(Edit(sheet, "SelectionOffset")->isEnabled()) << "MA with left-tail FDR";
  Edit(sheet, "HalfWindowProbes")->setText("7");
  // Method button 1 sets SelectionOffset to 1, enables it and disables HalfWindowProbes. Switching
  // back to button 0 shows the 7 typed into HalfWindowProbes in SelectionOffset.
  sheet.button("Method", 1)->click();
  EXPECT_EQ(Edit(sheet, "SelectionOffset")->text(), "1");
  EXPECT_TRUE(Edit(sheet, "SelectionOffset")->isEnabled());
  EXPECT_FALSE(Edit(sheet, "HalfWindowProbes")->isEnabled());
  sheet.button("Method", 0)->click();
  EXPECT_EQ(Edit(sheet, "SelectionOffset")->text(), "7");
  EXPECT_FALSE(sheet.control("Permutations")->isEnabled());
  sheet.button("FdrMethod", 1)->click();
  EXPECT_TRUE(sheet.control("ExchangeableGroups")->isEnabled());

  // Leaving the first page runs its checks: with no OutputBase the tab change is undone and a
  // message is given.
  sheet.pages()->setCurrentIndex(2);
  EXPECT_EQ(sheet.pages()->currentIndex(), 0);
  EXPECT_EQ(platform->messages.back(), "Please specify a file to save the results!");
  sheet.pathEdit("OutputBase")->setText(QString::fromStdString(scratch.path() + "run1"));
  sheet.pages()->setCurrentIndex(2);
  ASSERT_EQ(sheet.pages()->currentIndex(), 2);
  Edit(sheet, "VarianceCount")->setText("2");
  sheet.pages()->setCurrentIndex(0);
  EXPECT_EQ(sheet.pages()->currentIndex(), 2) << "the Advanced page stays";
  EXPECT_EQ(platform->messages.back(),
            "Please reset variance group or the number of variance group so that they are "
            "consistent!\n");
  static_cast<QPlainTextEdit*>(sheet.control("VarianceGroups"))->setPlainText("1\n\n 2\n");
  sheet.accept();
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  EXPECT_EQ(form.Derived("CleanedVarianceGroups"), "1\n2\n");
}

// Only affy1 is offered. Because the current item is norm1, no entry is selected, and leaving the
// first page with an output name but no dataset is refused.
TEST_F(TilingSheet, ImportSheetOffersTheAffymetrixDatasets) {
  auto command = CreateCommand(cmd::QuantileCelBpmap);
  const CommandContext context = Context();
  Form form = PrepareForm(*command, context);
  FormDialog sheet(*command, form, context, *workbench);
  ASSERT_NE(sheet.pages(), nullptr);
  EXPECT_EQ(sheet.pages()->tabText(1), "Advanced (Optional)");
  auto* datasets = static_cast<QComboBox*>(sheet.control("Dataset"));
  ASSERT_EQ(datasets->count(), 1);
  EXPECT_EQ(datasets->itemText(0), "affy1");
  EXPECT_EQ(datasets->currentIndex(), -1) << "the current item is a BAR dataset";
  sheet.pathEdit("OutputBase")->setText("n");
  sheet.pages()->setCurrentIndex(1);
  EXPECT_EQ(platform->messages.back(), "No data selected!");
  datasets->setCurrentIndex(0);
  sheet.pages()->setCurrentIndex(1);
  EXPECT_EQ(sheet.pages()->currentIndex(), 1);
}

}  // namespace
}  // namespace korvan::gui
