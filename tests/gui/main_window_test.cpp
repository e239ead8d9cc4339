#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

#include "commands/command_ids.h"
#include "explorer_window.h"
#include "gui_fixture.h"
#include "table_window.h"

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
  bool Enabled(int id) {
    window().updateCommandUi();
    QAction* action = window().menuAction(id);
    EXPECT_NE(action, nullptr) << id;
    return action != nullptr && action->isEnabled();
  }
  std::string Write(const std::string& name, const std::string& text = "x\n") {
    return scratch.Write(name, text);
  }
  CKorvanProject& project() { return window().activeProject()->project(); }
};

TEST_F(MainWindowTest, MenuBarFollowsWhetherADocumentIsOpen) {
  EXPECT_EQ(MenuTitles(window()), (QStringList{"&File", "&View", "&Tools", "&Help"}));
  workbench->newProject();
  EXPECT_EQ(MenuTitles(window()),
            (QStringList{"&File", "Format Conversion", "&Load", "Database", "Tiling Array",
                         "Sequencing", "Genome", "Motif", "Browser", "&View", "Options", "&Tools",
                         "&Help"}));
  EXPECT_EQ(window().menuAction(cmd::FileOpen)->text(), "&Open project...\tCtrl+O");
  EXPECT_EQ(window().menuAction(cmd::FastaSoftToHardMask)->text(),
            "FASTA Soft Mask (a,c,g,t) -> Hard Mask (N)");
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

  platform->openFilesAnswers.push_back({Write("a.cod")});
  window().dispatch(cmd::LoadCod);
  window().activeProject()->explorer()->clickNode(
      ExplorerWindow::NodeOf(*categories.RegionsCOD().front()));
  EXPECT_TRUE(Enabled(cmd::ExportData));
}

TEST_F(MainWindowTest, OptionsShowTheirCheckMarks) {
  workbench->newProject();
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
  platform->openFilesAnswers.push_back({Write("s.fa")});
  window().dispatch(cmd::LoadSequence);
  EXPECT_TRUE(gibbsRule());

  ExplorerWindow& explorer = *window().activeProject()->explorer();
  explorer.clickNode(ExplorerWindow::NodeOf(*project().GenomeDatabases().front()));
  explorer.runCommand(cmd::ItemDelete);
  EXPECT_FALSE(genomeRule());
}

TEST_F(MainWindowTest, ATableWindowTakesTheProjectsCommandsAway) {
  workbench->newProject();
  platform->openFilesAnswers.push_back(
      {Write("g.kvs", "[item1]\ntype=genomedatabase\nitem_name=hg18\n")});
  window().dispatch(cmd::LoadGenomeDatabase);
  EXPECT_TRUE(Enabled(cmd::LoadCod));
  workbench->openTable(Write("t.cod", "p1\tchr1\t1\t2\n"), TableKind::COD, &project());
  ASSERT_NE(window().activeTable(), nullptr);
  EXPECT_FALSE(Enabled(cmd::LoadCod));
  EXPECT_FALSE(Enabled(cmd::GetSequence));
  EXPECT_TRUE(Enabled(cmd::FileClose)) << "Close acts on the table";
  EXPECT_TRUE(Enabled(cmd::FileNew));
}

TEST_F(MainWindowTest, ProjectTitlesFollowTheModifiedFlag) {
  const std::string path = Write("a.kvs", "[item1]\ntype=cod\nfile_path=/d/x.cod\n");
  ProjectDocument* document = workbench->openProject(QString::fromStdString(path));
  ASSERT_NE(document, nullptr);
  auto* subWindow = window().mdiArea()->activeSubWindow();
  EXPECT_EQ(subWindow->windowTitle(), "a.kvs");
  document->project().setModified();
  window().onIdle();
  EXPECT_EQ(subWindow->windowTitle(), "a.kvs *");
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
  EXPECT_EQ(explorer->geometry(), QRect(0, 0, static_cast<int>(client.width() * 0.3), client.height()));
}

TEST_F(MainWindowTest, OpeningAProjectClosesUntouchedOnes) {
  ProjectDocument* untouched = workbench->newProject();
  ProjectDocument* touched = workbench->newProject();
  touched->project().setModified();
  (void)untouched;
  const std::string path = Write("b.kvs", "[item1]\ntype=bed\nfile_path=/d/x.bed\n");
  ASSERT_NE(workbench->openProject(QString::fromStdString(path)), nullptr);
  EXPECT_EQ(workbench->projects().size(), 2u);
  EXPECT_EQ(workbench->openProject(QString::fromStdString(scratch.path() + "none.kvs")), nullptr);
  EXPECT_EQ(platform->messages.back(), "Failed to open file");
}

}  // namespace
}  // namespace korvan::gui
