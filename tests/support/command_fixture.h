#pragma once
// A project, a scripted desktop and an installation whose tool folder holds
// the recording fake tool, in a folder whose path has a blank, for running
// analysis commands end to end through the real runner.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "commands/command_flow.h"
#include "commands/command_registry.h"
#include "fake_tool_records.h"
#include "install/installation.h"
#include "project/project.h"
#include "recording_platform.h"
#include "scratch_folder.h"

namespace korvan::testing {

class CommandTest : public ::testing::Test {
 protected:
  CurrentFolderGuard folderGuard;
  ScratchFolder scratch;
  RecordingPlatform platform;
  CKorvanProject project{platform};
  Installation installation;
  std::string tools;  // the tool folder, with a blank in its path
  std::string work;   // a folder for inputs and outputs

  void SetUp() override {
    tools = scratch.Folder("Korvan Install/bin");
    work = scratch.Folder("work dir");
    installation.installFolder = scratch.path() + "Korvan Install/";
    installation.toolFolder = tools;
    installation.sessionsFolder = scratch.Folder("Korvan Install/browser/wwwroot/sessions");
    // Tools without a working folder of their own run in the current one.
    ASSERT_EQ(::chdir(work.c_str()), 0);
  }

  CommandContext Context() { return CommandContext{project, installation, platform}; }

  // Installs the fake tool under the name; its calls go to fake_tool.log.
  void InstallTool(const std::string& name, const std::string& conf = {}) {
    ASSERT_TRUE(InstallFakeTool(tools, name));
    if (!conf.empty()) WriteFakeToolConf(tools, conf);
  }
  std::vector<FakeToolCall> ToolCalls() { return ReadFakeToolCalls(tools + "fake_tool.log"); }

  // Opens the command's form, lets the test fill it, and runs OK: the
  // first failing check's message, or nothing once the command ran.
  std::optional<std::string> Run(int id, const std::function<void(Form&)>& fill = {}) {
    auto command = CreateCommand(id);
    EXPECT_NE(command, nullptr) << id;
    if (!command) return "no such command";
    std::optional<std::string> failure;
    RunCommandFlow(*command, Context(), [&](Command& running, Form& form) {
      if (fill) fill(form);
      failure = ConfirmForm(running, form, Context());
      return !failure.has_value();
    });
    return failure;
  }

  // A genome database with a default annotation of the type, a sequence
  // folder and chromosome files, added to the project.
  CGenomeDatabaseItem* AddGenome(const std::string& name, const std::string& species,
                                 TypeCode annotationType = types::REFGENE) {
    auto genome = std::make_unique<CGenomeDatabaseItem>(name);
    genome->species = species;
    genome->databaseFolder = scratch.Folder("genomes/" + name);
    genome->removable = 1;
    genome->subList(CGenomeDatabaseItem::Sequence).filePath = genome->databaseFolder;
    auto& annotations = genome->subList(CGenomeDatabaseItem::Annotation);
    annotations.filePath = genome->databaseFolder + "annotation/";
    CItem* annotation =
        annotations.AppendNew(annotationType, "refGene.txt", annotations.filePath + "refGene.txt");
    genome->SetDefaultSubItem(CGenomeDatabaseItem::Annotation, annotation);
    CGenomeDatabaseItem* added = genome.get();
    project.AddItem(std::move(genome));
    return added;
  }

  // A COD item of the project, its file written in the work folder.
  CItem* AddCod(const std::string& name) {
    const std::string path = scratch.Write("work dir/" + name, "r1\tchr1\t100\t200\t+\n");
    project.AddOutputItem(types::COD, 1, name, path);
    return project.RegionsCOD().back();
  }
};

}  // namespace korvan::testing
