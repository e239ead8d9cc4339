// Database > Import Fasta.

#include <filesystem>

#include "command_fixture.h"
#include "commands/command_ids.h"
#include "project/workspace_writer.h"
#include "runner/run_command.h"

namespace korvan {
namespace {

using testing::ReadFile;

// Each test drives Database > Import Fasta through the shared command fixture with seqdb_build
// installed in the tools folder. The assertions then read the fixture's project, platform,
// scratch, work and tools members.
class ImportFasta : public testing::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallTool("seqdb_build");
    // The list sits two folders below the scratch root, in folders whose names contain blanks. The
    // command passes that folder, not the file, to the tool as -d, so the quoting checks below see
    // paths with blanks.
    chrlist = scratch.Write("work dir/fa files/chrlist.txt", "chr1.fa\n");
  }

  // Fills all four fields and runs the command. The result is nullopt when the command went ahead,
  // or the refusal text otherwise. With the default species and assembly, the genome the command
  // builds is named human_hg18.kvs.
  std::optional<std::string> RunImport(const std::string& output,
                                       const std::string& species = "human",
                                       const std::string& assembly = "hg18") {
    return Run(cmd::ImportFasta, [&](Form& f) {
      f["Species"].text = species;
      f["Assembly"].text = assembly;
      f["ChromosomeList"].text = chrlist;
      f["OutputFolder"].text = output;
    });
  }

  // The description file the genome reads back from, as the writer of the
  // workspace lays it out.
  static std::string DescriptionOf(const CGenomeDatabaseItem& genome) {
    std::string text;
    WriteItemSection(genome, text, "item1");
    return text;
  }

  // Full path of the chromosome list written in SetUp; every run uses it as the input.
  std::string chrlist;
};

// Checks the command's labels and its lookup by the string id as well as the numeric one. It also
// checks how the form groups its fields and configures its pickers: the input must exist and match
// chrlist.txt, and the output picker chooses a folder.
TEST_F(ImportFasta, IsRegisteredWithAFolderPicker) {
  auto command = CreateCommand(cmd::ImportFasta);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->menuText(), "Import Fasta");
  EXPECT_EQ(command->caption(), "File Conversion (FASTA -> SQ)");
  EXPECT_EQ(command->settingsSection(), "");
  EXPECT_FALSE(command->checksGenomesFirst());
  EXPECT_EQ(CreateCommand("import-fasta")->id(), cmd::ImportFasta);
  const Form form = command->DeclareForm();
  EXPECT_EQ(form["ChromosomeList"].group, "1. Input");
  EXPECT_EQ(form["ChromosomeList"].picker.filter, "All Files (chrlist.txt)|chrlist.txt||");
  EXPECT_TRUE(form["ChromosomeList"].picker.mustExist);
  EXPECT_EQ(form["OutputFolder"].group, "2. Output");
  EXPECT_TRUE(form["OutputFolder"].picker.folder);
  EXPECT_EQ(form["Species"].group, "Species");
  EXPECT_EQ(form["Assembly"].group, "Assembly");
}

TEST_F(ImportFasta, ChecksSpeciesAssemblyInputAndOutputInOrder) {
  const std::string out = scratch.Folder("db");
  struct Case {
    std::string species, assembly, input, output;
    std::string message;
  };
  // Each case fills just enough for the earlier checks to pass, so its message names the check
  // that comes next. The third case gives an output but no input, which shows that the input is
  // checked before the output.
  const std::vector<Case> cases = {
      {"", "", "", "", "Please specify a species!"},
      {"human", "", "", "", "Please specify an assembly!"},
      {"human", "hg18", "", out, "Please specify an input file!"},
      {"human", "hg18", chrlist, "", "Please specify an output file!"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(cmd::ImportFasta,
                  [&](Form& f) {
                    f["Species"].text = c.species;
                    f["Assembly"].text = c.assembly;
                    f["ChromosomeList"].text = c.input;
                    f["OutputFolder"].text = c.output;
                  }),
              c.message);
  }
  // A refusal at any check reaches neither the tool nor the project's genome list.
  EXPECT_TRUE(ToolCalls().empty());
  EXPECT_TRUE(project.GenomeDatabases().empty());
}

TEST_F(ImportFasta, WithoutAGenomeCreatesTheDefaultAndWritesItsDescription) {
  const std::string out = scratch.Folder("genome db") + "hg18";  // as BrowseForFolder gives it
  std::filesystem::create_directories(out);
  ASSERT_EQ(RunImport(out), std::nullopt);

  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv0, tools + "seqdb_build");
  EXPECT_EQ(calls[0].folder + "/", work) << "the tool runs in the current folder";
  EXPECT_TRUE(std::filesystem::exists(out + "/commands.log"))
      << "the output folder is the working folder";
  // -d is the chromosome list's folder with its separator. -o is the typed output folder with one
  // separator appended, because out was given without one.
  EXPECT_EQ(calls[0].arguments,
            (std::vector<std::string>{"-d", work + "fa files/", "-o", out + "/"}));
  // Matched as a substring, so whatever precedes " >> " on the log line does not matter. The line
  // must end right after the quoted output folder.
  EXPECT_NE(ReadFile(out + "/commands.log")
                .find(" >> \"" + tools + "seqdb_build\" -d \"" + work + "fa files/\" -o \"" + out +
                      "/\"\n"),
            std::string::npos)
      << "each path with a blank is one quoted argument";

  // With no default genome, the command creates one and makes it the default. It is named
  // species_assembly.kvs (human_hg18.kvs here), and it lives in the output folder, with its
  // sequence sublist pointing at the same folder.
  ASSERT_EQ(project.GenomeDatabases().size(), 1u);
  auto* genome = dynamic_cast<CGenomeDatabaseItem*>(project.GenomeDatabases()[0]);
  ASSERT_NE(genome, nullptr);
  EXPECT_EQ(project.defaultGenome(), genome);
  EXPECT_EQ(genome->defaultFlag, 1);
  EXPECT_EQ(genome->removable, 1);
  EXPECT_EQ(genome->name, "human_hg18.kvs");
  EXPECT_EQ(genome->species, "human");
  EXPECT_EQ(genome->assembly, "hg18");
  EXPECT_EQ(genome->databaseFolder, out + "/");
  EXPECT_EQ(genome->filePath, out + "/human_hg18.kvs");
  EXPECT_EQ(genome->subList(CGenomeDatabaseItem::Sequence).filePath, out + "/");
  // The new item marks the project modified. The description file holds exactly what the workspace
  // writer produces for the item, including the default flag, species and assembly lines.
  EXPECT_TRUE(project.isModified());
  EXPECT_EQ(ReadFile(genome->filePath), DescriptionOf(*genome));
  EXPECT_NE(ReadFile(genome->filePath).find("\nsetdefault=1\nspecies=human\nassembly=hg18\n"),
            std::string::npos);
  // A successful run shows no message and refreshes the view once.
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(platform.refreshes, 1);

  // "Load Genome Database" reads the description back.
  testing::RecordingPlatform otherDesk;
  // A separate project with its own recording platform loads the written file, to prove that the
  // description alone is enough to rebuild the item with the same name, species, assembly and
  // folders.
  CKorvanProject other{otherDesk};
  ASSERT_TRUE(other.LoadGenomeDatabaseFile(genome->filePath));
  auto* loaded = other.defaultGenome();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->name, "human_hg18.kvs");
  EXPECT_EQ(loaded->species, "human");
  EXPECT_EQ(loaded->assembly, "hg18");
  EXPECT_EQ(loaded->databaseFolder, out + "/");
  EXPECT_EQ(loaded->subList(CGenomeDatabaseItem::Sequence).filePath, out + "/");
  EXPECT_TRUE(otherDesk.messages.empty());
}

// The second run opens a form pre-filled from the default genome and changes the folder and
// assembly. It must update the existing item rather than add a second one.
TEST_F(ImportFasta, RunTwiceWithTwoFoldersRepointsTheSameItem) {
  const std::string first = scratch.Folder("db one");
  const std::string second = scratch.Folder("db two");
  ASSERT_EQ(RunImport(first), std::nullopt);
  ASSERT_EQ(project.GenomeDatabases().size(), 1u);
  CGenomeDatabaseItem* genome = project.defaultGenome();
  ASSERT_NE(genome, nullptr);
  EXPECT_EQ(genome->filePath, first + "human_hg18.kvs")
      << "a typed trailing separator is not doubled";
  // Kept to show afterwards that the second run leaves the first folder's description untouched.
  const std::string firstDescription = ReadFile(first + "human_hg18.kvs");

  ASSERT_EQ(Run(cmd::ImportFasta,
                [&](Form& f) {
                  EXPECT_EQ(f["Species"].text, "human") << "pre-filled from the default genome";
                  EXPECT_EQ(f["Assembly"].text, "hg18");
                  EXPECT_EQ(f["OutputFolder"].text, first);
                  f["ChromosomeList"].text = chrlist;
                  f["OutputFolder"].text = second;
                  f["Assembly"].text = "hg19";
                }),
            std::nullopt);
  // Still one genome: the same item is renamed to human_hg19.kvs and moved to the second folder,
  // sequence sublist included.
  ASSERT_EQ(project.GenomeDatabases().size(), 1u);
  EXPECT_EQ(project.defaultGenome(), genome) << "the same item, re-pointed";
  EXPECT_EQ(genome->name, "human_hg19.kvs");
  EXPECT_EQ(genome->assembly, "hg19");
  EXPECT_EQ(genome->databaseFolder, second);
  EXPECT_EQ(genome->filePath, second + "human_hg19.kvs");
  EXPECT_EQ(genome->subList(CGenomeDatabaseItem::Sequence).filePath, second);
  EXPECT_EQ(ReadFile(second + "human_hg19.kvs"), DescriptionOf(*genome));
  EXPECT_EQ(ReadFile(first + "human_hg18.kvs"), firstDescription) << "the old file stays";
  EXPECT_EQ(ToolCalls().at(1).arguments,
            (std::vector<std::string>{"-d", work + "fa files/", "-o", second + "/"}))
      << "the output folder followed by one separator, as typed";
}

// When the default genome's folder already equals the output folder, only the imported values
// change. The custom name and description path are kept, and that same file is rewritten.
TEST_F(ImportFasta, InTheSameFolderKeepsTheNameAndRewritesTheFile) {
  const std::string folder = scratch.Folder("db");
  CGenomeDatabaseItem* genome = AddGenome("my genome", "mouse");
  project.SetDefaultGenome(genome);
  // Set by hand so that this folder matches the output folder RunImport passes below.
  genome->databaseFolder = folder;
  genome->filePath = folder + "described.kvs";
  ASSERT_EQ(RunImport(folder, "mouse", "mm9"), std::nullopt);
  EXPECT_EQ(project.GenomeDatabases().size(), 1u);
  EXPECT_EQ(genome->name, "my genome");
  EXPECT_EQ(genome->filePath, folder + "described.kvs");
  EXPECT_EQ(genome->assembly, "mm9");
  EXPECT_EQ(ReadFile(folder + "described.kvs"), DescriptionOf(*genome));
}

// A default genome in another folder is renamed to species_assembly.kvs and moved to the output
// folder. The second, non-default genome stays in the list untouched.
TEST_F(ImportFasta, ADefaultGenomeElsewhereIsRepointedAndRenamed) {
  CGenomeDatabaseItem* genome = AddGenome("hg18", "human");
  AddGenome("other", "fly");
  project.SetDefaultGenome(genome);
  const std::string out = scratch.Folder("new db");
  ASSERT_EQ(RunImport(out, "human", "hg18"), std::nullopt);
  EXPECT_EQ(project.GenomeDatabases().size(), 2u);
  EXPECT_EQ(project.defaultGenome(), genome);
  EXPECT_EQ(genome->name, "human_hg18.kvs");
  EXPECT_EQ(genome->databaseFolder, out);
  EXPECT_EQ(genome->filePath, out + "human_hg18.kvs");
  EXPECT_EQ(ReadFile(out + "human_hg18.kvs"), DescriptionOf(*genome));
}

TEST_F(ImportFasta, AFailingToolChangesNothing) {
  // The tool exits with 4 and prints one line. The error shown is the standard failure text for
  // that code and tool, then a newline and the tool's output.
  testing::WriteFakeToolConf(tools, "exit=4\nstdout=bad fasta\n");
  ASSERT_EQ(RunImport(scratch.Folder("db")), std::nullopt);
  // No genome is created and no description is written, yet the view still refreshes once.
  EXPECT_TRUE(project.GenomeDatabases().empty());
  EXPECT_EQ(platform.errors, std::vector<std::string>{CommandFailedText(4, "seqdb_build") +
                                                      "\nbad fasta\n"});
  EXPECT_FALSE(std::filesystem::exists(scratch.path() + "db/human_hg18.kvs"));
  EXPECT_EQ(platform.refreshes, 1);
}

TEST_F(ImportFasta, ARefusedAddEndsTheCommand) {
  // A non-default genome already has the name the import would give, human_hg18.kvs, at another
  // path. Adding the new item therefore raises the replace question.
  CGenomeDatabaseItem* same = AddGenome("human_hg18.kvs", "human");
  same->filePath = "/elsewhere/human_hg18.kvs";
  ASSERT_EQ(project.defaultGenome(), nullptr);
  const std::string out = scratch.Folder("db");
  ASSERT_EQ(RunImport(out), std::nullopt);  // No to the replace question
  // Declining the replacement ends the command: one question is asked, one error message is shown,
  // the existing item keeps its path, and no default genome is set.
  EXPECT_EQ(platform.questions.size(), 1u);
  EXPECT_EQ(platform.messages, std::vector<std::string>{"Error: cannot add new data item!"});
  EXPECT_EQ(project.GenomeDatabases().size(), 1u);
  EXPECT_EQ(project.defaultGenome(), nullptr);
  EXPECT_EQ(same->filePath, "/elsewhere/human_hg18.kvs");
  EXPECT_FALSE(std::filesystem::exists(out + "human_hg18.kvs"));
}

TEST_F(ImportFasta, AnUnwritableDescriptionIsReportedAndTheItemKeepsItsValues) {
  const std::string out = scratch.Folder("db");
  std::filesystem::create_directories(out + "human_hg18.kvs/inside");  // a folder in the way
  ASSERT_EQ(RunImport(out), std::nullopt);
  // Writing the description fails and is reported. The genome was already registered as the
  // default with its new path and species, and it keeps those values.
  EXPECT_EQ(platform.messages, std::vector<std::string>{"Couldn't open destination file!"});
  ASSERT_NE(project.defaultGenome(), nullptr);
  EXPECT_EQ(project.defaultGenome()->filePath, out + "human_hg18.kvs");
  EXPECT_EQ(project.defaultGenome()->species, "human");
}

}  // namespace
}  // namespace korvan
