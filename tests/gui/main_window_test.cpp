/*
 * Checks the main window's shell against a live workbench: menu titles and their Alt keys,
 * commands enabled by the active project or table, option check marks, the Window menu and pane
 * cycling, placement of new child windows, project titles and the save question, and the recent
 * files list. Helpers read menus the way a person sees them, emitting aboutToShow so that lists
 * built on opening are current. CascadePlace is also tested on its own with small hand-worked
 * areas.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>

#include "commands/command_ids.h"
#include "explorer_window.h"
#include "gui_fixture.h"
#include "table_window.h"
#include "user_settings.h"
#include "window_placement.h"

namespace korvan::gui {
namespace {

using testing::GuiTest;

// Top-level menu titles of the menu bar as shown.
QStringList MenuTitles(QMainWindow& window) {
  QStringList titles;
  for (QAction* action : window.menuBar()->actions()) titles << action->text();
  return titles;
}

class MainWindowTest : public GuiTest {
 protected:
  // Enabling is only recomputed by updateCommandUi, so it runs first; a missing action reports its
  // id and counts as disabled.
  bool Enabled(int id) {
    window().updateCommandUi();
    QAction* action = window().menuAction(id);
    EXPECT_NE(action, nullptr) << id;
    return action != nullptr && action->isEnabled();
  }
  std::string Write(const std::string& name, const std::string& text = "x\n") {
    return scratch.Write(name, text);
  }
  // Needs an open project, since the active project is used without a check.
  CKorvanProject& project() { return window().activeProject()->project(); }
};

TEST_F(MainWindowTest, MenuBarFollowsWhetherADocumentIsOpen) {
  // With no document only four menus show; a project brings fourteen.
  EXPECT_EQ(MenuTitles(window()), (QStringList{"&File", "&View", "&Tools", "&Help"}));
  workbench->newProject();
  EXPECT_EQ(MenuTitles(window()),
            (QStringList{"&File", "Format &Conversion", "&Load", "&Database", "Tiling &Array",
                         "&Sequencing", "&Genome", "&Motif", "&Browser", "&View", "&Options",
                         "&Tools", "&Window", "&Help"}));
  EXPECT_EQ(window().menuAction(cmd::FileOpen)->text(), "&Open project...\tCtrl+O");
  EXPECT_EQ(window().menuAction(cmd::FastaSoftToHardMask)->text(),
            "FASTA Soft Mask (a,c,g,t) -> Hard Mask (N)");
}

TEST_F(MainWindowTest, EveryTopLevelMenuHasItsOwnAltKey) {
  const auto expectOwnKeys = [this](const char* state) {
    QSet<QString> keys;
    for (QAction* action : window().menuBar()->actions()) {
      // mnemonic gives the Alt key from the "&" in the title, or an empty sequence when there is
      // none.
      const QString key = QKeySequence::mnemonic(action->text()).toString();
      EXPECT_FALSE(key.isEmpty()) << state << ": " << action->text().toStdString();
      EXPECT_FALSE(keys.contains(key)) << state << ": " << action->text().toStdString()
                                       << " repeats " << key.toStdString();
      keys.insert(key);
    }
  };
  expectOwnKeys("no project");
  workbench->newProject();
  expectOwnKeys("a project");
}

TEST_F(MainWindowTest, ProjectRulesEnableCommandsFromTheActiveProject) {
  workbench->newProject();
  // Handled and always enabled, or handled and waiting for data.
  EXPECT_TRUE(Enabled(cmd::LoadCod));
  EXPECT_FALSE(Enabled(cmd::MatCelBpmap)) << "nothing ever handles it";
  EXPECT_FALSE(Enabled(cmd::ExportData)) << "no current item";

  auto& categories = project();
  window().activeProject()->explorer()->clickNode(
      ExplorerWindow::NodeOf(categories.categoryAt(category::Others)));
  EXPECT_FALSE(Enabled(cmd::ExportData)) << "a category is not removable";

  // The queued answer stands in for the open-file prompt, so LoadCod loads a.cod without showing a
  // dialog.
  platform->openFilesAnswers.push_back({Write("a.cod")});
  window().dispatch(cmd::LoadCod);
  window().activeProject()->explorer()->clickNode(
      ExplorerWindow::NodeOf(*categories.RegionsCOD().front()));
  EXPECT_TRUE(Enabled(cmd::ExportData));
}

TEST_F(MainWindowTest, OptionsShowTheirCheckMarks) {
  workbench->newProject();
  // The comma operator refreshes the command UI before the check mark is read.
  EXPECT_TRUE((window().updateCommandUi(), window().menuAction(cmd::NewlinesInFasta)->isChecked()));
  window().dispatch(cmd::NewlinesInFasta);
  window().dispatch(cmd::CopyCommandsToClipboard);
  window().updateCommandUi();
  EXPECT_FALSE(window().menuAction(cmd::NewlinesInFasta)->isChecked());
  EXPECT_TRUE(window().menuAction(cmd::CopyCommandsToClipboard)->isChecked());
  EXPECT_TRUE(project().outputCommandToClipboard);
}

TEST_F(MainWindowTest, GenomeRulesFollowTheGenomeDatabases) {
  workbench->newProject();
  // The enabling rule itself, whatever command gets a handler later.
  const auto genomeRule = [&] { return window().activeProject()->commandEnabled(cmd::GetSequence); };
  const auto gibbsRule = [&] {
    return window().activeProject()->commandEnabled(cmd::GibbsMotifSampler);
  };
  EXPECT_FALSE(genomeRule());
  EXPECT_FALSE(gibbsRule());
  platform->openFilesAnswers.push_back(
      {Write("g.kvs", "[item1]\ntype=genomedatabase\nitem_name=hg18\n")});
  window().dispatch(cmd::LoadGenomeDatabase);
  EXPECT_TRUE(genomeRule());
  // The Gibbs rule turns on only once both a genome database and a sequence are loaded.
  platform->openFilesAnswers.push_back({Write("s.fa")});
  window().dispatch(cmd::LoadSequence);
  EXPECT_TRUE(gibbsRule());

  ExplorerWindow& explorer = *window().activeProject()->explorer();
  explorer.clickNode(ExplorerWindow::NodeOf(*project().GenomeDatabases().front()));
  // Deleting the only genome database turns the genome rule off again.
  explorer.runCommand(cmd::ItemDelete);
  EXPECT_FALSE(genomeRule());
}

TEST_F(MainWindowTest, ATableWindowTakesTheProjectsCommandsAway) {
  workbench->newProject();
  platform->openFilesAnswers.push_back(
      {Write("g.kvs", "[item1]\ntype=genomedatabase\nitem_name=hg18\n")});
  window().dispatch(cmd::LoadGenomeDatabase);
  EXPECT_TRUE(Enabled(cmd::LoadCod));
  // The table becomes the active window, so project commands go dark while Close and New stay on.
  workbench->openTable(Write("t.cod", "p1\tchr1\t1\t2\n"), TableKind::COD, &project());
  ASSERT_NE(window().activeTable(), nullptr);
  EXPECT_FALSE(Enabled(cmd::LoadCod));
  EXPECT_FALSE(Enabled(cmd::GetSequence));
  EXPECT_TRUE(Enabled(cmd::FileClose)) << "Close acts on the table";
  EXPECT_TRUE(Enabled(cmd::FileNew));
}

// The Window menu's list as a person sees it when the menu opens: each
// entry's text, and a "*" before the checked one.
QMenu* WindowMenu(QMainWindow& window) {
  // Matched by exact title; with no project the Window menu is absent and null comes back.
  for (QAction* action : window.menuBar()->actions()) {
    if (action->text() == "&Window") return action->menu();
  }
  return nullptr;
}

QStringList WindowList(QMainWindow& window) {
  QMenu* menu = WindowMenu(window);
  if (menu == nullptr) return {"no Window menu"};
  // Makes the menu rebuild its window list, as it does when opened.
  emit menu->aboutToShow();
  QStringList entries;
  bool listed = false;
  for (QAction* action : menu->actions()) {
    // Only actions from the one marked "windows" onward are listed, separators left out.
    if (action->data().toString() == "windows") listed = true;
    if (!listed || action->isSeparator()) continue;
    entries << (action->isChecked() ? "*" : "") + action->text();
  }
  return entries;
}

TEST_F(MainWindowTest, WindowMenuListsTheWindowsAndF6WalksThem) {
  CKorvanProject& opened = workbench->newProject()->project();
  const std::string a = Write("a.cod", "p1\tchr1\t1\t2\n");
  const std::string b = Write("b.cod", "p1\tchr1\t1\t2\n");
  workbench->openTable(a, TableKind::COD, &opened);
  workbench->openTable(b, TableKind::COD, &opened);
  QMdiArea& area = *window().mdiArea();
  QMdiSubWindow* explorer = area.subWindowList().front();
  // Each table file holds one row, so its window title is the path plus " (1 items)".
  const QString tableA = QString::fromStdString(a + " (1 items)");
  const QString tableB = QString::fromStdString(b + " (1 items)");
  // Table b was opened last, so it is the active, checked entry.
  EXPECT_EQ(WindowList(window()),
            (QStringList{"&1 Korvan1", "&2 " + tableA, "*&3 " + tableB}));

  // NextPane from the last window wraps round to the explorer; two PrevPane steps then go back to
  // b and on to a.
  window().dispatch(cmd::NextPane);
  EXPECT_EQ(area.activeSubWindow(), explorer) << "F6 goes round";
  window().dispatch(cmd::PrevPane);
  EXPECT_EQ(window().windowTitle(), "Korvan - b.cod");
  window().dispatch(cmd::PrevPane);
  EXPECT_EQ(WindowList(window()), (QStringList{"&1 Korvan1", "*&2 " + tableA, "&3 " + tableB}));

  // Choosing an entry brings that window back, even from an icon.
  explorer->showMinimized();
  // Rebuilds the list so the entry actions exist before one is triggered.
  WindowList(window());
  for (QAction* action : WindowMenu(window())->actions()) {
    if (action->text() == "&1 Korvan1") action->trigger();
  }
  EXPECT_EQ(area.activeSubWindow(), explorer);
  EXPECT_FALSE(explorer->isMinimized());
  EXPECT_EQ(window().windowTitle(), "Korvan - Korvan1");

  window().dispatch(cmd::WindowCascade);
  window().dispatch(cmd::WindowTile);
  const QRect inside = area.viewport()->rect();
  for (QMdiSubWindow* sub : area.subWindowList()) {
    EXPECT_TRUE(inside.contains(sub->geometry())) << sub->windowTitle().toStdString();
  }
}

TEST_F(MainWindowTest, NewWindowsCascadeInsideTheAreaWithoutCovering) {
  workbench->newProject();
  CKorvanProject& second = workbench->newProject()->project();
  // Two explorers and fourteen tables make sixteen windows; none may leave the viewport or share a
  // top-left corner with another.
  for (int i = 0; i < 14; ++i) {
    workbench->openTable(Write("t" + std::to_string(i) + ".cod", "p\tchr1\t1\t2\n"),
                         TableKind::COD, &second);
  }
  QMdiArea& area = *window().mdiArea();
  const QRect inside = area.viewport()->rect();
  QSet<QPair<int, int>> corners;
  for (QMdiSubWindow* sub : area.subWindowList()) {
    const QRect at = sub->geometry();
    EXPECT_TRUE(inside.contains(at)) << sub->windowTitle().toStdString();
    EXPECT_FALSE(corners.contains({at.x(), at.y()})) << sub->windowTitle().toStdString() << " lands on another";
    corners.insert({at.x(), at.y()});
  }
  const QList<QMdiSubWindow*> windows = area.subWindowList();
  EXPECT_EQ(windows[0]->geometry().topLeft(), QPoint(0, 0)) << "the first explorer at the top left";
  EXPECT_EQ(windows[1]->geometry().height(), inside.height()) << "explorers keep the full height";
}

TEST(WindowPlacement, CascadesFromTheTopLeftAndStaysInside) {
  const QSize area(100, 60);
  struct Case {
    const char* what;
    QSize wanted;
    QList<QRect> taken;
    QRect placed;
  };
  // Area 100 by 60, step 10. Corners (0,0) and (10,10) taken gives (20,20); the large second rect
  // counts only by its corner. With the diagonal full to (30,30), (40,40) would reach y 70, past
  // 60, so placement restarts one step right at (10,0). A full-height 30 by 60 window can only go
  // in the top row. A 300 by 90 request is cut to 100 by 60.
  const Case cases[] = {
      {"an empty area", {50, 30}, {}, {0, 0, 50, 30}},
      {"one step down the cascade", {50, 30}, {{0, 0, 20, 20}}, {10, 10, 50, 30}},
      {"a corner is taken whatever its size",
       {50, 30},
       {{0, 0, 20, 20}, {10, 10, 90, 50}},
       {20, 20, 50, 30}},
      {"the diagonal full: the next one starts to the right",
       {50, 30},
       {{0, 0, 1, 1}, {10, 10, 1, 1}, {20, 20, 1, 1}, {30, 30, 1, 1}},
       {10, 0, 50, 30}},
      {"full height: only the top row", {30, 60}, {{0, 0, 30, 60}}, {10, 0, 30, 60}},
      {"too big: cut to the area", {300, 90}, {}, {0, 0, 100, 60}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CascadePlace(c.wanted, area, c.taken, 10), c.placed) << c.what;
  }
}

TEST_F(MainWindowTest, ProjectTitlesFollowTheModifiedFlag) {
  // A one-item project file; its window and the main title use the file name, not the path.
  const std::string path = Write("a.kvs", "[item1]\ntype=cod\nfile_path=/d/x.cod\n");
  ProjectDocument* document = workbench->openProject(QString::fromStdString(path));
  ASSERT_NE(document, nullptr);
  auto* subWindow = window().mdiArea()->activeSubWindow();
  EXPECT_EQ(subWindow->windowTitle(), "a.kvs");
  EXPECT_EQ(window().windowTitle(), "Korvan - a.kvs");
  // Titles only pick up the modified mark when onIdle runs.
  document->project().setModified();
  window().onIdle();
  EXPECT_EQ(subWindow->windowTitle(), "a.kvs *");
  EXPECT_EQ(window().windowTitle(), "Korvan - a.kvs *");

  // The question names the project, not its title with the mark.
  QString asked;
  // Answers the save question with Cancel, so closeProject returns false and the project stays
  // open.
  QTimer::singleShot(0, [&asked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    asked = box->text();
    box->button(QMessageBox::Cancel)->click();
  });
  EXPECT_FALSE(workbench->closeProject(document));
  EXPECT_EQ(asked, "Save changes to a.kvs?");

  // After saving, the child window's title is expected to be the full path and to lose the mark.
  window().dispatch(cmd::FileSave);
  window().onIdle();
  EXPECT_EQ(subWindow->windowTitle(), QString::fromStdString(path));

  ProjectDocument* fresh = workbench->newProject();
  EXPECT_EQ(fresh->title(), "Korvan1") << "the first new project of this run";
  fresh->project().setModified();
  fresh->updateTitle();
  EXPECT_EQ(fresh->title(), " *") << "a project without a file";
}

TEST_F(MainWindowTest, TheExplorerTakesTheLeftThirdOfTheArea) {
  workbench->newProject();
  QMdiSubWindow* explorer = window().mdiArea()->activeSubWindow();
  const QSize client = window().mdiArea()->viewport()->size();
  // The width is 30 percent of the viewport, cut to an int.
  EXPECT_EQ(explorer->geometry(), QRect(0, 0, static_cast<int>(client.width() * 0.3), client.height()));
}

TEST_F(MainWindowTest, OpeningAProjectClosesUntouchedOnes) {
  ProjectDocument* untouched = workbench->newProject();
  ProjectDocument* touched = workbench->newProject();
  touched->project().setModified();
  (void)untouched;
  const std::string path = Write("b.kvs", "[item1]\ntype=bed\nfile_path=/d/x.bed\n");
  // The untouched new project closes and the modified one stays, so two projects remain: the
  // modified one and b.kvs.
  ASSERT_NE(workbench->openProject(QString::fromStdString(path)), nullptr);
  EXPECT_EQ(workbench->projects().size(), 2u);
  // A missing file gives no document and one message.
  EXPECT_EQ(workbench->openProject(QString::fromStdString(scratch.path() + "none.kvs")), nullptr);
  EXPECT_EQ(platform->messages.back(), "Failed to open file");
}

// The recent files of the File menu as shown, mnemonics taken out.
QStringList RecentEntries(QMainWindow& window) {
  // The File menu is taken as the first menu bar action.
  QMenu* file = window.menuBar()->actions().front()->menu();
  emit file->aboutToShow();  // as when the person opens the menu
  QStringList shown;
  // Recent entries are found by their data tag; the "&" in "ours & mine.kvs" checks that a literal
  // ampersand shows as itself.
  for (QAction* action : file->actions())
    if (action->data().toString() == QStringLiteral("recent-file")) shown << action->iconText();
  return shown;
}

// The fault: an entry looked its path up again by position when chosen, so
// after another running workbench had rewritten the list (another
// installation's projects in it) the entry showing one project opened
// another one.
TEST_F(MainWindowTest, RecentFileEntryOpensThePathItShowsAfterAnotherWorkbenchRewroteTheList) {
  const QString ours = QString::fromStdString(Write("ours & mine.kvs", "[item1]\ntype=cod\nfile_path=/d/x.cod\n"));
  const QString theirs = QString::fromStdString(Write("theirs.kvs", "[item1]\ntype=bed\nfile_path=/d/y.bed\n"));
  const QString demo = QString::fromStdString(Write("demo.kvs", "[item1]\ntype=bed\nfile_path=/d/z.bed\n"));
  // Writes the shared recent list directly, as another running workbench would.
  WriteRecentFiles({theirs, ours});
  ASSERT_EQ(RecentEntries(window()), (QStringList{"1 " + theirs, "2 " + ours}));
  QAction* entry = nullptr;
  for (QAction* action : window().menuBar()->actions().front()->menu()->actions())
    if (action->iconText() == "2 " + ours) entry = action;
  ASSERT_NE(entry, nullptr);

  // Another workbench opens its demo while this menu shows the old list.
  WriteRecentFiles({demo, theirs});
  // The entry still opens the path it showed, though that path has moved to another position in
  // the stored list.
  entry->trigger();
  ASSERT_NE(window().activeProject(), nullptr);
  EXPECT_EQ(window().activeProject()->project().filePath, ours.toStdString());

  // The menu shows the list as it is now, each entry opening what it shows.
  EXPECT_EQ(RecentEntries(window()), (QStringList{"1 " + ours, "2 " + demo, "3 " + theirs}));
  WriteRecentFiles({theirs, demo});
  // The menu is rebuilt from the stored list each time it opens, so a later rewrite shows at once.
  EXPECT_EQ(RecentEntries(window()), (QStringList{"1 " + theirs, "2 " + demo}));
}

}  // namespace
}  // namespace korvan::gui
