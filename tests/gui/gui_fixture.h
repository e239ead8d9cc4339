#pragma once
// A workbench whose desktop is scripted: messages and dialogs are recorded
// and answered from queues, while tables and view refreshes reach the real
// windows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

#include "fake_tool_records.h"
#include "main_window.h"
#include "project/item_types.h"
#include "project_document.h"
#include "recording_platform.h"
#include "scratch_folder.h"
#include "workbench.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace korvan::gui::testing {

class GuiPlatform : public korvan::testing::RecordingPlatform {
 public:
  explicit GuiPlatform(Workbench& workbench) : workbench_(workbench) {}
  void openTable(const std::string& path, TableKind kind, CKorvanProject& project) override {
    RecordingPlatform::openTable(path, kind, project);
    workbench_.openTable(path, kind, &project);
  }
  void openText(const std::string& path) override {
    RecordingPlatform::openText(path);
    workbench_.openTextWindow(path);
  }
  void refreshViews(CKorvanProject& project) override {
    RecordingPlatform::refreshViews(project);
    workbench_.refreshViews(project);
  }
  // Tools run under the real progress window, as in the workbench.
  std::unique_ptr<RunMonitor> WatchRun(const std::string& command) override {
    return workbench_.watchRun(command);
  }

 private:
  Workbench& workbench_;
};

class GuiTest : public ::testing::Test {
 protected:
  korvan::testing::CurrentFolderGuard folderGuard;
  korvan::testing::ScratchFolder scratch;
  GuiPlatform* platform = nullptr;
  std::unique_ptr<Workbench> workbench;

  void SetUp() override {
    // The recent files and remembered ports of this test only, never the
    // account's own.
    SetUserSettingsFolder(QString::fromStdString(scratch.Folder("user settings")));
    workbench = std::make_unique<Workbench>([this](Workbench& owner) {
      auto created = std::make_unique<GuiPlatform>(owner);
      platform = created.get();
      return created;
    });
    Installation installation;
    installation.sessionsFolder = scratch.Folder("sessions");
    installation.ucscBase = "http://genome.example.org";
    workbench->setInstallation(installation);
    workbench->mainWindow().show();
  }
  void TearDown() override {
    workbench.reset();
    QApplication::processEvents();
    SetUserSettingsFolder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  }

  static void SetUserSettingsFolder(const QString& folder) {
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(format, QSettings::UserScope, folder);
  }

  MainWindow& window() { return workbench->mainWindow(); }

  // Makes a tool folder the installation's and links the recording fake
  // tool into it under the name; the folder, or "" when the link failed.
  std::string InstallFakeTool(const std::string& name) {
    const std::string tools = scratch.Folder("Korvan Install/bin");
    Installation installation = workbench->installation();
    installation.toolFolder = tools;
    workbench->setInstallation(installation);
    return korvan::testing::InstallFakeTool(tools, name) ? tools : std::string();
  }
};

// A new project ready for Get Matched Control Regions: a genome database
// with its annotation, one COD item made current, and the recording fake
// tool in the installation's tool folder.
class MatchedControlTest : public GuiTest {
 protected:
  ProjectDocument* document = nullptr;
  std::string tools;

  void SetUp() override {
    GuiTest::SetUp();
    tools = InstallFakeTool("annot_matched_control");
    ASSERT_FALSE(tools.empty());
    korvan::testing::WriteFakeToolConf(tools, "outputs=-o\n");
    document = workbench->newProject();
    const std::string genomePath = scratch.Write(
        "hg18.kvs",
        "[item1]\ntype=genomedatabase\nitem_name=hg18\nspecies=human\nannot_path=annotation\n"
        "annot_num=1\nannot_setdefault_1=1\nannot_type_1=refgene\nannot_file_1=refGene.txt\n");
    ASSERT_TRUE(document->project().LoadGenomeDatabaseFile(genomePath));
    document->project().AddOutputItem(types::COD, 1, "peaks.cod",
                                      scratch.Write("peaks.cod", "r\tchr1\t1\t2\n"));
    document->project().SetCurrentItem(document->project().RegionsCOD().front());
  }
};

}  // namespace korvan::gui::testing
