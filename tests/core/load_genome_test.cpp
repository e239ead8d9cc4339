/*
 * Checks how a project loads genome database description files (.kvs). LoadGenomeDatabase asks the
 * platform for a file, and LoadGenomeDatabaseFile takes a path directly. Every [itemN] section of
 * type genomedatabase adds to one database, and annotation paths are joined under the folder that
 * holds the .kvs file. The tests also cover a file with no item sections, rejection of a whole
 * file because of one bad section along with its messages, a missing file, and loading the same
 * file twice.
 */
#include <gtest/gtest.h>

#include "project/project.h"
#include "recording_platform.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using testing::RecordingPlatform;
using testing::ScratchFolder;

class LoadGenome : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  RecordingPlatform platform;
  CKorvanProject project{platform};
};

TEST_F(LoadGenome, TheDescriptionFilesFolderIsTheDatabaseFolder) {
  const std::string folder = scratch.Folder("hg18");
  const std::string path = scratch.Write(
      "hg18/hg18.kvs",
      "[item1]\ntype=genomedatabase\nitem_name=hg18\nspecies=human\nassembly=hg18\n"
      "database_path=/elsewhere/\nannot_path=annotation\nannot_num=1\nannot_type_1=refGene\n"
      "annot_file_1=refGene.txt\n"
      "[item2]\ntype=genomedatabase\nspecies=human\nassembly=hg18\nannot_path=more\n"
      "annot_num=1\nannot_type_1=reflocus\nannot_file_1=locus.txt\n");
  // Queues the path as the answer to the file dialog that LoadGenomeDatabase opens.
  platform.openFilesAnswers.push_back({path});
  project.LoadGenomeDatabase();
  // The dialog gets the .kvs filter, and nothing follows the "@", so no start folder is given.
  EXPECT_EQ(platform.calls.front(),
            "openFiles: Korvan Project (*.kvs)|*.kvs|All Files (*.*)|*.*|| @ ");
  ASSERT_NE(project.defaultGenome(), nullptr);
  const auto& genome = *project.defaultGenome();
  // The expected name joins species and assembly with an underscore; the first section's
  // item_name=hg18 does not become the name.
  EXPECT_EQ(genome.name, "human_hg18") << "the last section names it";
  EXPECT_EQ(genome.filePath, path);
  EXPECT_EQ(genome.databaseFolder, folder);
  EXPECT_EQ(genome.removable, 1);
  const auto& annotations = genome.subList(CGenomeDatabaseItem::Annotation).children;
  ASSERT_EQ(annotations.size(), 2u) << "a second section appends to the same lists";
  // annot_path and annot_file are joined under the database folder: "annotation/" plus
  // "refGene.txt".
  EXPECT_EQ(annotations[0]->filePath, folder + "annotation/refGene.txt");
  EXPECT_EQ(annotations[1]->type, types::REFLOCUS);
  EXPECT_EQ(annotations[1]->filePath, folder + "more/locus.txt");
  // The load triggers exactly one refresh of the platform view.
  EXPECT_EQ(platform.refreshes, 1);
}

TEST_F(LoadGenome, FileWithoutItemSectionsGivesAnEmptyDatabaseNamedAfterIt) {
  // Only an [other] section is present, so the database takes the file name and has no species.
  ASSERT_TRUE(project.LoadGenomeDatabaseFile(scratch.Write("plain.kvs", "[other]\nk=v\n")));
  EXPECT_EQ(project.defaultGenome()->name, "plain.kvs");
  EXPECT_TRUE(project.defaultGenome()->species.empty());
}

TEST_F(LoadGenome, ABadSectionRejectsTheWholeFile) {
  const std::string path = scratch.Write(
      "bad.kvs", "[item1]\ntype=genomedatabase\nspecies=a\n[item2]\ntype=cod\nfile_path=/x\n");
  // item2 has type cod, which fails the whole file. The two expected messages come in order, and
  // no database is kept from item1.
  EXPECT_FALSE(project.LoadGenomeDatabaseFile(path));
  EXPECT_EQ(platform.messages,
            (std::vector<std::string>{"Error: cannot load item2 since item type is not specified!",
                                      "Error: cannot load specified file!"}));
  EXPECT_TRUE(project.GenomeDatabases().empty());
  // A missing file is also reported as a failed load.
  EXPECT_FALSE(project.LoadGenomeDatabaseFile(scratch.path() + "absent.kvs"));
}

TEST_F(LoadGenome, LoadingTheSameFileTwiceKeepsOneDatabase) {
  const std::string path = scratch.Write("g.kvs", "[item1]\ntype=genomedatabase\nitem_name=g\n");
  ASSERT_TRUE(project.LoadGenomeDatabaseFile(path));
  // The second load of the same path succeeds, but the database list still holds one entry.
  ASSERT_TRUE(project.LoadGenomeDatabaseFile(path));
  EXPECT_EQ(project.GenomeDatabases().size(), 1u);
}

}  // namespace
}  // namespace korvan
