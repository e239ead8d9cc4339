// A workspace file a tool hands back is what the workbench would write for
// the same items: merged by korvan-cli and exported again, each item gives
// the same bytes.

#include <gtest/gtest.h>

#include <string>

#include "formats/workspace_writer.h"
#include "tool_process.h"

namespace korvan::tools::test {
namespace {

void ExpectWorkbenchWritesTheSame(const ScratchFolder& folder, const formats::WorkspaceWriter& written,
                                  const std::string& item) {
  const std::string handed = folder / "handed.kvs";
  const std::string exported = folder / "exported.kvs";
  const std::string workspace = folder / "study.kvs";
  WriteFile(handed, written.text());
  const ToolRun merge = RunProgram({"-w", workspace, "merge", handed}, KORVAN_CLI);
  ASSERT_EQ(merge.status, 0) << merge.output;
  const ToolRun save = RunProgram({"-w", workspace, "export", item, exported}, KORVAN_CLI);
  ASSERT_EQ(save.status, 0) << save.output;
  EXPECT_EQ(ReadFile(exported), written.text());
}

TEST(WorkspaceWriter, GenomeDatabaseReadsBackAsTheWorkbenchWritesIt) {
  ScratchFolder folder;
  formats::WorkspaceWriter writer;
  writer.AddGenomeDatabase({"mm_demo", "mm", "demo", folder / "db/", true});
  ExpectWorkbenchWritesTheSame(folder, writer, "genome/mm_demo");
}

TEST(WorkspaceWriter, PlainItemReadsBackAsTheWorkbenchWritesIt) {
  ScratchFolder folder;
  formats::WorkspaceWriter writer;
  writer.AddItem("cod", "peaks.cod", folder / "peaks.cod");
  ExpectWorkbenchWritesTheSame(folder, writer, "region/peaks.cod");
}

}  // namespace
}  // namespace korvan::tools::test
