/*
 * Tests the two-page wizard that builds a new tiling array dataset. On the library page, bpmap
 * files listed from a chosen folder are moved into a used list and reordered. On the CEL page,
 * arrays from a second folder are grouped into samples, each with an id and a group id. The fake
 * platform answers the folder pickers in order from chooseFolderAnswers and records every message,
 * so the tests click buttons directly and read back lists, edits and messages. Finish runs the
 * final checks and adds the dataset to the project only when they pass; a failed check keeps the
 * wizard visible.
 */
#include <QAction>
#include <QFocusEvent>
#include <QHeaderView>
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
#include "project/items.h"

namespace korvan::gui {
namespace {

using testing::GuiTest;

// A test data folder with bpmap and cel subfolders. The tests expect chr1.bpmap and chr2.BPMAP in
// the first and four CEL files in the second.
const std::string kTiling = std::string(KORVAN_TEST_DATA) + "/tiling/";

// The item texts in row order, so a whole list can be compared at once.
QStringList Texts(const QListWidget* list) {
  QStringList texts;
  for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
  return texts;
}

// The given column of every top-level row of a tree list.
QStringList Column(const QTreeWidget* list, int column) {
  QStringList texts;
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    texts << list->topLevelItem(row)->text(column);
  }
  return texts;
}

void SelectRows(QListWidget* list, std::initializer_list<int> rows) {
  // Clearing first means only the listed rows end up selected.
  list->clearSelection();
  for (const int row : rows) list->item(row)->setSelected(true);
}

void SelectRows(QTreeWidget* list, std::initializer_list<int> rows) {
  list->clearSelection();
  for (const int row : rows) list->topLevelItem(row)->setSelected(true);
}

// Types into the edit as a person would, replacing its text.
void Type(QLineEdit* edit, const QString& text) {
  // Selecting all makes the typed keys replace the old text. Typing an empty string sends no keys,
  // so the old text would stay.
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// Empties the edit and types the text.
void Replace(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  // Backspace empties the box even when the new text is empty, which Type cannot do.
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

// The focus leaves the edit for another control of the window.
void Leave(QLineEdit* edit) {
  // Only a focus-out event is sent and focus does not actually move. The tests rely on this event
  // to commit the group id.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(edit, &out);
}

class TilingWizardTest : public GuiTest {
 protected:
  const std::vector<std::string>& messages() const { return platform->messages; }

  // A wizard on the second page with both test libraries and the CEL
  // folder chosen, and a first sample.
  std::unique_ptr<CNewAffyTilingExpDlg> OnSamplePage(const std::string& bpmap,
                                                     const std::string& cel) {
    ProjectDocument* document = workbench->newProject();
    // Both Browse clicks below use these answers in turn: the library page's takes the first and
    // the CEL page's the second.
    platform->chooseFolderAnswers = {bpmap, cel};
    auto wizard = std::make_unique<CNewAffyTilingExpDlg>(document->project(), *platform, &window());
    wizard->show();
    CNewAffyTilingExpLibPage& libraries = *wizard->libraryPage();
    libraries.browseButton()->click();
    // Selecting every listed library and then clicking Add puts all of them into use, so the CEL
    // page gets one array slot per library.
    libraries.availableList()->selectAll();
    libraries.addButton()->click();
    wizard->next();
    CNewAffyTilingExpCelPage& page = *wizard->celPage();
    page.browseButton()->click();
    // Creating a sample makes sample 0 current, which the tests then edit.
    page.createSampleButton()->click();
    return wizard;
  }
};

// The first page: libraries listed from the chosen folder, added to the top
// and reordered as a block.
void FillLibraryPage(CNewAffyTilingExpLibPage& page, const std::vector<std::string>& messages) {
  EXPECT_EQ(page.title(), "STEP 1: Add BPMAP files");
  EXPECT_EQ(page.nameEdit()->text(), "AffyTilingData1");
  EXPECT_FALSE(page.addButton()->isEnabled());
  // Browse lists both files, whether the extension is in lower or upper case.
  page.browseButton()->click();
  EXPECT_EQ(Texts(page.availableList()), (QStringList{"chr1.bpmap", "chr2.BPMAP"}));
  EXPECT_TRUE(page.addButton()->isEnabled());
  EXPECT_FALSE(page.moveUpButton()->isEnabled()) << "no library selected";

  // chr2.BPMAP is added first and chr1.bpmap second, yet chr1.bpmap ends on top, because each
  // addition goes to the top of the used list.
  SelectRows(page.availableList(), {1});
  page.addButton()->click();
  SelectRows(page.availableList(), {0});
  page.addButton()->click();
  EXPECT_EQ(Texts(page.usedList()), (QStringList{"chr1.bpmap", "chr2.BPMAP"}));
  EXPECT_FALSE(page.addButton()->isEnabled()) << "nothing left to add";

  // A block that includes the first row cannot move up, and a message is given instead of moving
  // part of the block.
  SelectRows(page.usedList(), {0, 1});
  page.moveUpButton()->click();
  EXPECT_EQ(messages.back(), "Cannot move the selected block up!");
  SelectRows(page.usedList(), {1});
  page.moveUpButton()->click();
  EXPECT_EQ(Texts(page.usedList()), (QStringList{"chr2.BPMAP", "chr1.bpmap"}));
  EXPECT_TRUE(page.usedList()->item(0)->isSelected()) << "the moved library stays selected";
  // Move down acts on the library that is still selected, which undoes the move up.
  page.moveDownButton()->click();
  EXPECT_EQ(Texts(page.usedList()), (QStringList{"chr1.bpmap", "chr2.BPMAP"}));
  Type(page.nameEdit(), "chip");
}

TEST_F(TilingWizardTest, WalksFromAnEmptyProjectToAMergedDataset) {
  ProjectDocument* document = workbench->newProject();
  window().updateCommandUi();
  ASSERT_TRUE(window().menuAction(cmd::ImportAffymetrix)->isEnabled());
  // The answers for the two Browse buttons, in the order they are clicked.
  platform->chooseFolderAnswers = {kTiling + "bpmap", kTiling + "cel"};

  // The steps are queued with a zero timer so they run once the wizard's modal loop is showing it,
  // while dispatch below waits for that loop to end.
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
    // A sample holds one array per library, two slots here, so three selected arrays are refused.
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

    // The second sample takes the default id S2 and the two remaining arrays; with none left,
    // Create Sample turns off.
    page.createSampleButton()->click();
    SelectRows(page.availableList(), {0, 1});
    page.addButton()->click();
    EXPECT_FALSE(page.createSampleButton()->isEnabled()) << "every array is in a sample";
    // Group ids 1 and 3 leave group 2 empty, which Finish refuses. Changing 3 to 2 lets it pass.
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
  // The project gains one dataset, named from the library page's edit. Samples keep their list
  // order, IP then S2, and S2 records index 2 with input_1.CEL first. Three messages were given in
  // all: the blocked move, the too many arrays and the empty group.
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

// For each case the box text is replaced and then left; the box, the Project list and the sample's
// stored groupId must then agree. Empty or sign-only text is refused with a message, and the last
// accepted group comes back. Otherwise the box takes at most nine digits, drops a group separator
// and stops at the first other character, so 4x becomes 4.
TEST_F(TilingWizardTest, TheGroupIdBoxAlwaysShowsTheSamplesGroup) {
  const auto wizard = OnSamplePage(kTiling + "bpmap", kTiling + "cel");
  CNewAffyTilingExpCelPage& page = *wizard->celPage();
  QLineEdit* box = page.groupIdEdit();
  struct Case {
    const char* typed;
    const char* group;  // the sample's, in the box and the Project list after leaving
    bool refused;
  };
  const Case cases[] = {
      {"3", "3", false},
      {"", "3", true},            // emptied
      {"-", "3", true},           // a sign alone
      {"-2", "-2", false},
      {"+7", "7", false},
      {"2999999999", "299999999", false},  // the tenth digit is not taken
      {"1,000", "1000", false},   // nor a group separator
      {"4x", "4", false},
  };
  for (const Case& c : cases) {
    const std::size_t before = messages().size();
    Replace(box, QString::fromLatin1(c.typed));
    Leave(box);
    EXPECT_EQ(box->text(), c.group) << c.typed;
    EXPECT_EQ(Column(page.projectList(), 1), QStringList{c.group}) << c.typed;
    EXPECT_EQ(QString::number(wizard->dataset().samples()[0].groupId), c.group) << c.typed;
    EXPECT_EQ(messages().size(), before + (c.refused ? 1 : 0)) << c.typed;
    if (c.refused) {
      EXPECT_EQ(messages().back(), "Please specify the group id as a whole number!");
    }
  }

  // Finish leaves the box too, and stops at the refusal.
  Replace(box, "");
  // Finish commits the box as leaving it would: the empty text is refused, the box shows the last
  // accepted group, 4, and the wizard stays open.
  wizard->button(QWizard::FinishButton)->click();
  EXPECT_EQ(messages().back(), "Please specify the group id as a whole number!");
  EXPECT_EQ(box->text(), "4");
  EXPECT_TRUE(wizard->isVisible());
}

// The name edit still holds the default AffyTilingData1, so a dataset already added under that
// name makes Finish refuse, and the project keeps only that one dataset.
TEST_F(TilingWizardTest, FinishRefusesTheNameOfADatasetAlreadyThere) {
  const auto wizard = OnSamplePage(kTiling + "bpmap", kTiling + "cel");
  CKorvanProject& project = window().activeProject()->project();
  project.AddItem(std::make_unique<CAffyTilingArrayExpItem>("AffyTilingData1"));
  CNewAffyTilingExpCelPage& page = *wizard->celPage();
  SelectRows(page.availableList(), {0, 1});
  page.addButton()->click();
  wizard->button(QWizard::FinishButton)->click();
  EXPECT_EQ(messages().back(), "A dataset named AffyTilingData1 already exists!");
  EXPECT_TRUE(wizard->isVisible());
  EXPECT_EQ(project.AffyDatasets().size(), 1u);
}

// Library names that differ only at their end, and array names as long.
TEST_F(TilingWizardTest, TheSamplePageOpensWithEveryColumnReadingWhole) {
  // Long library and array names that share most of their text. Each tree column must be at least
  // as wide as its content or its header needs, and all columns together must fit the viewport, so
  // the parts that differ stay in view.
  const std::string bpmap = scratch.Folder("bpmap");
  const std::string cel = scratch.Folder("cel");
  for (const char* chromosome : {"chr1", "chr2", "chrX"}) {
    scratch.Write("bpmap/Hs35b_P01R_v01-3_NCBIv36_tiling_array_" + std::string(chromosome) +
                      ".bpmap",
                  "");
    scratch.Write("cel/2026-03-14_study42_H3K4me3_IP_replicate1_" + std::string(chromosome) +
                      ".CEL",
                  "");
  }
  const auto wizard = OnSamplePage(bpmap, cel);
  CNewAffyTilingExpCelPage& page = *wizard->celPage();
  QTest::keyClicks(page.sampleIdEdit(), "H3K4me3_IP_rep1");
  SelectRows(page.availableList(), {0});
  page.addButton()->click();
  QApplication::processEvents();

  for (QTreeWidget* list : {page.arraysList(), page.projectList()}) {
    int columns = 0;
    for (int column = 0; column < list->columnCount(); ++column) {
      const int needed = std::max(static_cast<QAbstractItemView*>(list)->sizeHintForColumn(column),
                                  list->header()->sectionSizeHint(column));
      EXPECT_GE(list->columnWidth(column), needed) << column;
      columns += needed;
    }
    EXPECT_LE(columns, list->viewport()->width()) << "every column in view";
  }
  EXPECT_LE(page.availableList()->sizeHintForColumn(0), page.availableList()->viewport()->width());
  // The width of ten digits is the floor for both id boxes, and the sample id box must also fit
  // the typed id.
  const int digits = page.groupIdEdit()->fontMetrics().horizontalAdvance("0000000000");
  for (QLineEdit* box : {page.sampleIdEdit(), page.groupIdEdit()}) EXPECT_GT(box->width(), digits);
  EXPECT_GT(page.sampleIdEdit()->width(),
            page.sampleIdEdit()->fontMetrics().horizontalAdvance("H3K4me3_IP_rep1"));

  // The folder boxes cannot be typed into, and look so.
  for (QLineEdit* folder : {wizard->libraryPage()->folderEdit(), page.folderEdit()}) {
    EXPECT_TRUE(folder->isReadOnly());
    // The read-only folder boxes paint their base in the window color; the editable sample id box
    // keeps a different base color.
    EXPECT_EQ(folder->palette().color(QPalette::Base), folder->palette().color(QPalette::Window));
  }
  EXPECT_NE(page.sampleIdEdit()->palette().color(QPalette::Base),
            page.sampleIdEdit()->palette().color(QPalette::Window));
}

}  // namespace
}  // namespace korvan::gui
