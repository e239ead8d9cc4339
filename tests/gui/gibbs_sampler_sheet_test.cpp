/*
 * Drives the Gibbs sampler sheet end to end. The fixture installs a recording fake sampler and
 * adds two FASTA items to a new project. The test opens the sheet from the explorer's context menu
 * on the second item and scripts it through a queued callback while the sheet is modal. Afterwards
 * it reads the fake tool's log and the files the sheet wrote, the argument file and the
 * pseudocount file.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <unistd.h>

#include "commands/command_ids.h"
#include "dialogs/gibbs_sampler_sheet.h"
#include "explorer_window.h"
#include "fake_tool_records.h"
#include "gui_fixture.h"

namespace korvan::gui {
namespace {

using korvan::testing::ReadFile;
using testing::GuiTest;

// Each test gets its own tool folder, its own project and the scratch folder as the current
// folder, so every output lands in scratch.
class GibbsSamplerSheetTest : public GuiTest {
 protected:
  ProjectDocument* document = nullptr;
  std::string tools;

  void SetUp() override {
    GuiTest::SetUp();
    tools = InstallFakeTool("gibbs_discover");
    ASSERT_FALSE(tools.empty());
    // The sampler runs and logs in the current folder.
    ASSERT_EQ(::chdir(scratch.path().c_str()), 0);
    document = workbench->newProject();
    for (const char* name : {"a.fa", "b.fa"}) {
      document->project().AddOutputItem(types::FASTA, 1, name, scratch.Write(name, ">s\nACGT\n"));
    }
    document->refreshViews();
  }

  // Must be called before the command that opens the sheet: the zero-delay timer only fires once
  // the modal sheet's event loop turns, so the steps run while the dispatching call is still
  // blocked.
  void WhenSheetShows(std::function<void(GibbsSamplerSheet&)> steps) {
    QTimer::singleShot(0, [steps] {
      auto* sheet = qobject_cast<GibbsSamplerSheet*>(QApplication::activeModalWidget());
      ASSERT_NE(sheet, nullptr);
      steps(*sheet);
    });
  }
};

TEST_F(GibbsSamplerSheetTest, EachPageIsCheckedAsItIsLeftAndOkRunsTheSampler) {
  const std::string output = scratch.path() + "g1";
  // b.fa, the last FASTA item added; the context menu is opened on it, so the sheet preselects it.
  CItem* second = document->project().FastaSequences().back();
  WhenSheetShows([&](GibbsSamplerSheet& sheet) {
    EXPECT_EQ(sheet.windowTitle(), "Gibbs Motif Sampler");
    QTabWidget* tabs = sheet.pages();
    EXPECT_EQ(tabs->tabText(0), "Basics");
    EXPECT_EQ(tabs->tabText(1), "Advanced (Optional)");
    EXPECT_EQ(static_cast<QComboBox*>(sheet.control("InputFile"))->currentText(), "b.fa")
        << "the right-clicked item";

    tabs->setCurrentIndex(1);
    EXPECT_EQ(platform->messages.back(), "Please specify an output file!");
    EXPECT_EQ(tabs->currentIndex(), 0) << "the Basics page stays until its checks pass";
    sheet.pathEdit("outFile")->setText(QString::fromStdString(output));
    tabs->setCurrentIndex(1);
    ASSERT_EQ(tabs->currentIndex(), 1);

    auto* pseudoCounts = static_cast<QPlainTextEdit*>(sheet.control("strPriorPseudo"));
    EXPECT_FALSE(pseudoCounts->isEnabled());
    EXPECT_FALSE(sheet.seedList()->isEnabled());
    EXPECT_FALSE(sheet.seedButton(1)->isEnabled());
    sheet.button("nSeedType", 1)->click();
    EXPECT_TRUE(sheet.seedList()->isEnabled()) << "the seed list follows User-specified";
    EXPECT_TRUE(sheet.seedButton(1)->isEnabled());
    sheet.button("nSeedType", 0)->click();
    sheet.button("nPseudoType", 1)->click();
    EXPECT_TRUE(pseudoCounts->isEnabled());

    // Three motifs with three pseudocount rows is refused; the same three rows plus a blank line
    // and a padded fourth row is accepted.
    static_cast<QLineEdit*>(sheet.control("nMotifNum"))->setText("3");
    pseudoCounts->setPlainText("1000 0\n3 3\n2 2");
    tabs->setCurrentIndex(0);
    EXPECT_EQ(platform->messages.back(),
              "Please reset prior pseudocount or motif number so that they are consistent!\n");
    EXPECT_EQ(tabs->currentIndex(), 1);
    pseudoCounts->setPlainText("1000 0\n3 3\n2 2\n\n  4 4 ");
    tabs->setCurrentIndex(0);
    EXPECT_EQ(tabs->currentIndex(), 0);
    sheet.accept();
  });
  ExplorerWindow* explorer = document->explorer();
  // The menu is prepared before the entry is chosen, as when a person right-clicks; the sheet and
  // the queued steps run inside the second call.
  explorer->prepareContextMenu(ExplorerWindow::NodeOf(*second));
  explorer->contextEntryChosen(ExplorerWindow::NodeOf(*second), cmd::GibbsMotifSampler);

  const auto calls = korvan::testing::ReadFakeToolCalls(tools + "fake_tool.log");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].arguments, std::vector<std::string>{output + ".arg"});
  // The blank line is dropped, "  4 4 " is trimmed to "4 4", and every row ends in CRLF.
  EXPECT_EQ(ReadFile(output + ".freqp"), "1000 0\r\n3 3\r\n2 2\r\n4 4\r\n");
  const std::string arguments = ReadFile(output + ".arg");
  // rfind with position 0 only matches at the start, so this checks that the argument file begins
  // with the chosen item's path.
  EXPECT_EQ(arguments.rfind("[FASTA Sequence] = " + second->filePath + "\n", 0), 0u) << arguments;
  // The motif length appears once for each of the three motifs.
  EXPECT_NE(arguments.find("[Init Motif Length L] = 12,12,12\n"), std::string::npos) << arguments;
}

}  // namespace
}  // namespace korvan::gui
