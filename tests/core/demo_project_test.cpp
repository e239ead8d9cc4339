// The demo's genome database reads as the Genome menu needs it, both from
// the demo workspace and from its description file, and every file it names
// is there.

#include <gtest/gtest.h>

#include <filesystem>

#include "commands/genome_values.h"
#include "project/item_types.h"
#include "project/project.h"
#include "recording_platform.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using testing::ReadFile;
using testing::RecordingPlatform;
using testing::ScratchFolder;

// The trailing slash lets paths be joined directly, as in kDemo + "genome/".
const std::string kDemo = std::string(KORVAN_DEMO) + "/";

// The workspace as the run script lays it out.
std::string Filled(std::string text, const std::string& placeholder, const std::string& value) {
  // Each search resumes past the inserted value, so a value that contains the placeholder is not
  // replaced again and the loop ends; "@DEMO@/a @DEMO@" with "/d" gives "/d/a /d".
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
    text.replace(at, placeholder.size(), value);
    at += value.size();
  }
  return text;
}

// Both tests share these checks, so the workspace and the description file must yield the same
// default genome.
void ExpectWholeDemoGenome(const CKorvanProject& project) {
  const CGenomeDatabaseItem* genome = project.defaultGenome();
  ASSERT_NE(genome, nullptr);
  EXPECT_EQ(genome->species, "synthetic");
  EXPECT_EQ(genome->databaseFolder, kDemo + "genome/");
  for (const auto& entry : genome->subList(CGenomeDatabaseItem::Sequence).children) {
    EXPECT_TRUE(std::filesystem::is_regular_file(entry->filePath)) << entry->filePath;
  }
  EXPECT_EQ(ReadFile(ChromosomeListFile(*genome)), "chr1\nchr2\n");
  std::string path;
  int typeNumber = -1;
  // typeNumber starts at -1, so if the call leaves it untouched, the check for 1 fails.
  EXPECT_EQ(TakeDefaultAnnotation(*genome, "none", path, typeNumber), std::nullopt);
  EXPECT_EQ(typeNumber, 1) << "refFlat";
  EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
}

TEST(DemoProject, TheWorkspaceHoldsTheGenomeAsItsDefault) {
  testing::CurrentFolderGuard guard;
  ScratchFolder scratch;
  // The demo template's placeholders are filled with the demo folder and the scratch folder, and
  // the result is written into scratch.
  const std::string text = Filled(Filled(ReadFile(kDemo + "demo.kvs.in"), "@DEMO@", KORVAN_DEMO),
                                  "@SESSIONS@", scratch.path());
  RecordingPlatform platform;
  CKorvanProject project(platform);
  ASSERT_TRUE(project.OpenWorkspace(scratch.Write("demo.kvs", text)));
  // The streamed front() runs only when the expectation fails, which means messages is non-empty.
  EXPECT_TRUE(platform.messages.empty()) << platform.messages.front();
  ExpectWholeDemoGenome(project);
}

TEST(DemoProject, TheDescriptionFileLoadsOnItsOwn) {
  RecordingPlatform platform;
  CKorvanProject project(platform);
  // Here the description file is loaded with no workspace opened first.
  ASSERT_TRUE(project.LoadGenomeDatabaseFile(kDemo + "genome/demo_genome.kvs"));
  EXPECT_TRUE(platform.messages.empty());
  ExpectWholeDemoGenome(project);
}

}  // namespace
}  // namespace korvan
