/*
 * Tests the read-only text window that shows a motif matrix inside the workbench rather than
 * handing the file to the desktop. A matrix is loaded with LoadMat, then Display File is chosen on
 * its explorer node. The tests check the text, the window titles and the command state, that
 * showing the file again reuses and rereads the same window, and that an unreadable file opens no
 * window.
 */
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "commands/command_ids.h"
#include "explorer_window.h"
#include "gui_fixture.h"
#include "text_window.h"

namespace korvan::gui {
namespace {

using testing::GuiTest;

class TextWindowTest : public GuiTest {
 protected:
  ProjectDocument* document = nullptr;
  void SetUp() override {
    GuiTest::SetUp();
    document = workbench->newProject();
  }
  // "Display file" chosen on the item's context menu.
  void DisplayFile(const CItem& item) {
    QTreeWidgetItem* node = ExplorerWindow::NodeOf(item);
    document->explorer()->prepareContextMenu(node);
    document->explorer()->contextEntryChosen(node, cmd::ItemDisplayFile);
  }
  // Null when no subwindow is active or when the active one holds something other than a text
  // window.
  TextWindow* ActiveText() {
    QMdiSubWindow* active = window().mdiArea()->activeSubWindow();
    return active == nullptr ? nullptr : qobject_cast<TextWindow*>(active->widget());
  }
};

TEST_F(TextWindowTest, DisplayFileOfAMatrixShowsItReadOnlyInTheWorkbench) {
  const std::string path = scratch.Write("motif.mat", "10\t0\t0\t0\n5 4 1 0\n");
  platform->openFilesAnswers.push_back({path});
  window().dispatch(cmd::LoadMat);
  const CItem& matrix = *document->project().categoryAt(category::Motifs).children.front();

  DisplayFile(matrix);
  TextWindow* text = ActiveText();
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(platform->shellOpened.empty()) << "not handed to the desktop";
  EXPECT_EQ(text->editor()->toPlainText(), "10\t0\t0\t0\n5 4 1 0\n");
  EXPECT_TRUE(text->editor()->isReadOnly());
  EXPECT_EQ(text->windowTitle(), QString::fromStdString(path));
  EXPECT_EQ(window().windowTitle(), "Korvan - motif.mat");
  window().updateCommandUi();
  EXPECT_FALSE(window().menuAction(cmd::LoadCod)->isEnabled()) << "not a project window";

  // Again, after an edit elsewhere: the same window, read anew.
  scratch.Write("motif.mat", "1 1 1 1\n");
  // The project window is made active again so the second Display comes from the explorer. The
  // count of 2 is the project window plus the one text window.
  window().activate(*document);
  DisplayFile(matrix);
  EXPECT_EQ(ActiveText(), text);
  EXPECT_EQ(text->editor()->toPlainText(), "1 1 1 1\n");
  EXPECT_EQ(window().mdiArea()->subWindowList().size(), 2);

  // FileClose acts on the active text window, and its subwindow is gone only once pending events
  // have been processed.
  window().dispatch(cmd::FileClose);
  QApplication::processEvents();
  EXPECT_EQ(window().mdiArea()->subWindowList().size(), 1);
}

TEST_F(TextWindowTest, AnUnreadableMatrixOpensNoWindow) {
  const auto windows = window().mdiArea()->subWindowList().size();
  EXPECT_EQ(workbench->openTextWindow(scratch.path() + "gone.mat"), nullptr);
  EXPECT_EQ(platform->errors,
            std::vector<std::string>{"Couldn't open source file!\n" + scratch.path() + "gone.mat"});
  EXPECT_EQ(window().mdiArea()->subWindowList().size(), windows);
}

}  // namespace
}  // namespace korvan::gui
