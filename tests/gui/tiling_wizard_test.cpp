#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "commands/command_ids.h"
#include "dialogs/affy_tiling_pages.h"
#include "dialogs/new_affy_tiling_exp_dialog.h"
#include "gui_fixture.h"

namespace korvan::gui {
namespace {

using testing::GuiTest;

const std::string kTiling = std::string(KORVAN_TEST_DATA) + "/tiling/";

QStringList Texts(const QListWidget* list) {
  QStringList texts;
  for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
  return texts;
}

QStringList Column(const QTreeWidget* list, int column) {
  QStringList texts;
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    texts << list->topLevelItem(row)->text(column);
  }
  return texts;
}

void SelectRows(QListWidget* list, std::initializer_list<int> rows) {
  list->clearSelection();
  for (const int row : rows) list->item(row)->setSelected(true);
}

void SelectRows(QTreeWidget* list, std::initializer_list<int> rows) {
  list->clearSelection();
  for (const int row : rows) list->topLevelItem(row)->setSelected(true);
}

// Types into the edit as a person would, replacing its text.
void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

class TilingWizardTest : public GuiTest {
 protected:
  const std::vector<std::string>& messages() const { return platform->messages; }
};

// The first page: libraries listed from the chosen folder, added to the top
// and reordered as a block.
void FillLibraryPage(CNewAffyTilingExpLibPage& page, const std::vector<std::string>& messages) {
  EXPECT_EQ(page.title(), "STEP 1: Add BPMAP files");
  EXPECT_EQ(page.nameEdit()->text(), "AffyTilingData1");
  EXPECT_FALSE(page.addButton()->isEnabled());
  page.browseButton()->click();
  EXPECT_EQ(Texts(page.availableList()), (QStringList{"chr1.bpmap", "chr2.BPMAP"}));
  EXPECT_TRUE(page.addButton()->isEnabled());
  EXPECT_FALSE(page.moveUpButton()->isEnabled()) << "no library selected";

  SelectRows(page.availableList(), {1});
  page.addButton()->click();
  SelectRows(page.availableList(), {0});
  page.addButton()->click();
  EXPECT_EQ(Texts(page.usedList()), (QStringList{"chr1.bpmap", "chr2.BPMAP"}));
  EXPECT_FALSE(page.addButton()->isEnabled()) << "nothing left to add";

  SelectRows(page.usedList(), {0, 1});
  page.moveUpButton()->click();
  EXPECT_EQ(messages.back(), "Cannot move the selected block up!");
  SelectRows(page.usedList(), {1});
  page.moveUpButton()->click();
  EXPECT_EQ(Texts(page.usedList()), (QStringList{"chr2.BPMAP", "chr1.bpmap"}));
  EXPECT_TRUE(page.usedList()->item(0)->isSelected()) << "the moved library stays selected";
  page.moveDownButton()->click();
  EXPECT_EQ(Texts(page.usedList()), (QStringList{"chr1.bpmap", "chr2.BPMAP"}));
  Type(page.nameEdit(), "chip");
}

TEST_F(TilingWizardTest, WalksFromAnEmptyProjectToAMergedDataset) {
  ProjectDocument* document = workbench->newProject();
  window().updateCommandUi();
  ASSERT_TRUE(window().menuAction(cmd::ImportAffymetrix)->isEnabled());
  platform->chooseFolderAnswers = {kTiling + "bpmap", kTiling + "cel"};

  QTimer::singleShot(0, [&] {
    auto* wizard = qobject_cast<CNewAffyTilingExpDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->windowTitle(), "New Affymetrix Tiling Array Experiment");
    FillLibraryPage(*wizard->libraryPage(), messages());
    wizard->next();

    CNewAffyTilingExpCelPage& page = *wizard->celPage();
    ASSERT_EQ(wizard->currentPage(), &page);
    EXPECT_EQ(Column(page.arraysList(), 1), (QStringList{"<== chr1.bpmap", "<== chr2.BPMAP"}));
    EXPECT_FALSE(page.createSampleButton()->isEnabled()) << "no arrays yet";
    page.browseButton()->click();
    EXPECT_EQ(Texts(page.availableList()),
              (QStringList{"input_1.CEL", "input_2.cel", "ip_1.cel", "ip_2.cel"}));
    EXPECT_FALSE(page.sampleIdEdit()->isEnabled()) << "no sample yet";

    page.createSampleButton()->click();
    EXPECT_EQ(page.currentSample(), 0);
    EXPECT_EQ(page.sampleIdEdit()->text(), "S1");
    SelectRows(page.availableList(), {0, 1, 2});
    page.addButton()->click();
    EXPECT_EQ(messages().back(),
              "Too many arrays selected! Please reduce the number of arrays selected or remove "
              "some arrays from the current sample.");
    SelectRows(page.availableList(), {2, 3});
    page.addButton()->click();
    EXPECT_EQ(Column(page.arraysList(), 0), (QStringList{"ip_1.cel", "ip_2.cel"}));
    SelectRows(page.arraysList(), {0});
    page.moveDownButton()->click();
    EXPECT_EQ(Column(page.arraysList(), 0), (QStringList{"ip_2.cel", "ip_1.cel"}));
    page.moveUpButton()->click();
    Type(page.sampleIdEdit(), "IP");

    page.createSampleButton()->click();
    SelectRows(page.availableList(), {0, 1});
    page.addButton()->click();
    EXPECT_FALSE(page.createSampleButton()->isEnabled()) << "every array is in a sample";
    Type(page.groupIdEdit(), "3");
    EXPECT_EQ(Column(page.projectList(), 0), (QStringList{"IP", "S2"}));
    EXPECT_EQ(Column(page.projectList(), 1), (QStringList{"1", "3"}));

    wizard->button(QWizard::FinishButton)->click();
    EXPECT_EQ(messages().back(),
              "Group 2 has no sample! Please respecify group ids so that group 1, 2, etc. each "
              "has at least one sample!");
    EXPECT_TRUE(wizard->isVisible()) << "a failed check keeps the wizard open";
    Type(page.groupIdEdit(), "2");
    wizard->button(QWizard::FinishButton)->click();
  });
  window().dispatch(cmd::ImportAffymetrix);

  CKorvanProject& project = document->project();
  ASSERT_EQ(project.AffyDatasets().size(), 1u);
  const auto& dataset = static_cast<const CAffyTilingArrayExpItem&>(*project.AffyDatasets()[0]);
  EXPECT_EQ(dataset.name, "chip");
  EXPECT_EQ(dataset.bpmapList().children[1]->filePath, kTiling + "bpmap/chr2.BPMAP");
  ASSERT_EQ(dataset.celList().children.size(), 2u);
  const auto& input = static_cast<const CItemVec&>(*dataset.celList().children[1]);
  EXPECT_EQ(input.name, "S2");
  EXPECT_EQ(input.index, 2);
  EXPECT_EQ(input.children[0]->name, "input_1.CEL");
  EXPECT_EQ(dataset.celList().children[0]->name, "IP");
  EXPECT_TRUE(project.isModified());
  EXPECT_EQ(messages().size(), 3u);
}

}  // namespace
}  // namespace korvan::gui
