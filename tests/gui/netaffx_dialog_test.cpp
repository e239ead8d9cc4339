/*
 * Tests the BPMAP download command through its two modal dialogs, a login dialog and an import
 * dialog, each scripted by a polling timer once it becomes the active modal widget. The fixture
 * points the installation's source at a local test-data folder and its download folder into
 * scratch. One test gets its source from the settings file read when the dialog opens, one walks
 * the rules for accepting the login dialog, and the last checks that cancelling the progress
 * window stops a transfer.
 */
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>

#include "annotation/annotation_source_choice.h"
#include "commands/command_ids.h"
#include "dialogs/netaffx_config_dialog.h"
#include "dialogs/netaffx_import_dialog.h"
#include "gui_fixture.h"
#include "transfer_progress.h"

namespace korvan::gui {
namespace {

using testing::GuiTest;

class NetAffxDialogTest : public GuiTest {
 protected:
  std::string downloads;

  // Every test starts from this source, identifier and download folder.
  void SetUp() override {
    GuiTest::SetUp();
    downloads = scratch.path() + "affymetrix";
    Installation installation = workbench->installation();
    installation.netAffxSource = KORVAN_TEST_DATA "/netaffx";
    installation.netAffxId = "ABCDEFGH1234";
    installation.netAffxDownloadFolder = downloads;
    workbench->setInstallation(installation);
  }

  // Runs the steps on the modal dialog of the type once it shows; the one
  // before it may still be closing.
  template <typename Dialog>
  static void WhenShowing(std::function<void(Dialog&)> steps, int triesLeft = 300) {
    // Polls every 10 ms, at most 300 more times, because the dialog before may still be the active
    // modal widget when the timer first fires; after that it reports a failure.
    QTimer::singleShot(10, [steps, triesLeft] {
      if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
        steps(*dialog);
      } else if (triesLeft > 0) {
        WhenShowing<Dialog>(steps, triesLeft - 1);
      } else {
        ADD_FAILURE() << "the dialog did not show";
      }
    });
  }
};

TEST_F(NetAffxDialogTest, LogsInListsTheBpmapFilesAndDownloadsTheSelectedOnes) {
  EXPECT_TRUE(window().canRun(cmd::DownloadBpmap));
  const std::string chosenFolder = scratch.Folder("chosen");
  // The import dialog's steps are queued before the login is accepted, so they are waiting when
  // that dialog opens.
  WhenShowing<CNetAffxConfigDlg>([&](CNetAffxConfigDlg& login) {
    EXPECT_EQ(login.windowTitle(), "NetAffx Configuration");
    EXPECT_EQ(login.folderEdit()->text().toStdString(), downloads);
    EXPECT_EQ(login.identifierEdit()->text(), "ABCDEFGH1234");
    EXPECT_EQ(login.passwordEdit()->echoMode(), QLineEdit::Password);
    login.folderEdit()->setText(QString::fromStdString(chosenFolder));
    login.passwordEdit()->setText("typed");
    WhenShowing<CImportNetAffxDlg>([](CImportNetAffxDlg& import) {
      EXPECT_EQ(import.windowTitle(), "Import NetAffx");
      QTreeWidget* list = import.list();
      EXPECT_EQ(list->headerItem()->text(2), "Annotation Type");
      ASSERT_EQ(list->topLevelItemCount(), 8);
      EXPECT_EQ(list->topLevelItem(1)->text(2), "BPMAP");
      EXPECT_EQ(list->topLevelItem(3)->text(0), "Mm35b_P01R.bpmap");
      EXPECT_EQ(list->topLevelItem(3)->text(1), "Mm35b-P01R");
      // Rows 3 and 0 are selected; the report lists the row-0 file first.
      list->topLevelItem(3)->setSelected(true);
      list->topLevelItem(0)->setSelected(true);
      import.accept();
    });
    login.accept();
  });
  window().dispatch(cmd::DownloadBpmap);
  // Exactly one message, with counts, the chosen folder and one line per retrieved file;
  // chosenFolder ends in a separator, as the exists check joins it straight to a file name.
  EXPECT_EQ(platform->messages,
            (std::vector<std::string>{"Retrieved: 2, up to date: 0, failed: 0, in " + chosenFolder +
                                      "\n\nRetrieved annotation: Hs35b_P01R_v01.bpmap"
                                      "\nRetrieved annotation: Mm35b_P01R.bpmap"}));
  EXPECT_TRUE(std::filesystem::exists(chosenFolder + "Mm35b_P01R.bpmap"));

  // The next run starts in the folder confirmed, with an empty password;
  // Cancel ends it.
  WhenShowing<CNetAffxConfigDlg>([&](CNetAffxConfigDlg& login) {
    EXPECT_EQ(login.folderEdit()->text().toStdString(), chosenFolder);
    EXPECT_TRUE(login.passwordEdit()->text().isEmpty());
    login.reject();
  });
  window().dispatch(cmd::DownloadBpmap);
  // Cancelling the login adds no message, so the count stays at one.
  EXPECT_EQ(platform->messages.size(), 1u);
}

// Korvan.ini may be edited while the workbench runs: the next download
// uses the source it names then.
TEST_F(NetAffxDialogTest, ReadsNetAffxSourceWhenTheDialogOpens) {
  // The installation's own source is cleared, so only the settings file can supply one.
  const std::string settings = scratch.path() + "Korvan.ini";
  Installation installation = workbench->installation();
  installation.settingsFile = settings;
  installation.netAffxSource.clear();
  workbench->setInstallation(installation);

  // KORVAN_TEST_DATA is a string literal macro, joined to the next literal at compile time.
  std::ofstream(settings) << "Korvan=" << scratch.path() << "\nNetAffxSource=" KORVAN_TEST_DATA
                          << "/netaffx\n";
  bool listed = false;
  WhenShowing<CNetAffxConfigDlg>([&](CNetAffxConfigDlg& login) {
    WhenShowing<CImportNetAffxDlg>([&](CImportNetAffxDlg& import) {
      listed = import.list()->topLevelItemCount() > 0;
      import.reject();
    });
    login.accept();
  });
  window().dispatch(cmd::DownloadBpmap);
  EXPECT_TRUE(listed);
  // Rejecting the import dialog reports nothing.
  EXPECT_TRUE(platform->messages.empty());

  // Rewritten without the source key; the next run reads it again and reports that no source is
  // named.
  std::ofstream(settings) << "Korvan=" << scratch.path() << "\n";
  WhenShowing<CNetAffxConfigDlg>([](CNetAffxConfigDlg& login) { login.accept(); });
  window().dispatch(cmd::DownloadBpmap);
  EXPECT_EQ(platform->messages, (std::vector<std::string>{kNoNetAffxSource}));
}

TEST_F(NetAffxDialogTest, NextRefusesNoFolderAndAPasswordForPlainHttpToAnotherComputer) {
  struct Case {
    std::string source;
    QString folder;
    QString password;
    const char* refusal;  // null: accepted
  };
  const std::vector<Case> cases = {
      {"http://netaffx.example/files/", "/data/affymetrix", "typed", kPasswordNeedsHttps},
      {"http://netaffx.example/files/", "/data/affymetrix", "", nullptr},
      {"https://netaffx.example/files/", "/data/affymetrix", "typed", nullptr},
      {"http://127.0.0.1:8080/files/", "/data/affymetrix", "typed", nullptr},
      {"/srv/mirror", "/data/affymetrix", "typed", nullptr},
      {"/srv/mirror", "", "typed", kNoDownloadFolder},
      {"https://netaffx.example/files/", " ", "typed", kNoDownloadFolder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source + " into \"" + c.folder.toStdString() + "\"");
    Installation installation = workbench->installation();
    installation.netAffxSource = c.source;
    CNetAffxConfigDlg login(*platform, installation);
    login.show();
    login.folderEdit()->setText(c.folder);
    login.passwordEdit()->setText(c.password);
    // Cleared so only this case's refusal is compared.
    platform->messages.clear();
    login.accept();
    EXPECT_EQ(login.result() == QDialog::Accepted, c.refusal == nullptr);
    // A refused login stays open and unaccepted; an accepted one hides.
    EXPECT_EQ(login.isVisible(), c.refusal != nullptr);
    EXPECT_EQ(platform->messages, c.refusal == nullptr ? std::vector<std::string>{}
                                                       : std::vector<std::string>{c.refusal});
  }
}

TEST_F(NetAffxDialogTest, TheProgressWindowsCancelStopsTheTransfer) {
  TransferProgressMonitor monitor("Downloading Cut.bpmap", &window());
  // 1024 of 4096 is a quarter, which the test expects to show as 250.
  EXPECT_TRUE(monitor.Progress(1024, 4096));
  auto* progress = window().findChild<QProgressDialog*>();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->value(), 250);
  auto* cancel = progress->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  // After Cancel the monitor's Progress returns false, so the transfer is told to stop.
  EXPECT_FALSE(monitor.Progress(2048, 4096));
}

}  // namespace
}  // namespace korvan::gui
