// korvan-cli genome add-background with the real seqdb_markov_bg: the
// background folder is built beside the database and the description file
// gains it as its default model; bad arguments change nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tool_process.h"

namespace korvan::tools::test {
namespace {

// Description file with no background keys; ABadModelChangesNothing compares the file with this
// text byte for byte.
constexpr const char* kDescription =
    "[item1]\ntype=genomedatabase\nitem_name=g\nspecies=s\nassembly=a\ndatabase_path=\nseq_path=\n"
    "chrlist=chrlist.txt\nchrlen=chrlen.txt\nchrcod=chrlist.cod\n";

class AddBackground : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder / "install/bin");
    // The CLI is run with --install pointing here, and finds seqdb_markov_bg under its bin folder
    // as a link to the tools binary.
    std::filesystem::create_symlink(KORVAN_TOOLS, folder / "install/bin/seqdb_markov_bg");
    std::filesystem::create_directories(folder / "db");
    WriteFile(folder / "db/chrlist.txt", "chrA\n");
    WriteFile(folder / "db/chrlen.txt", "8\n");
    // Eight bases, matching the length in chrlen.txt.
    WriteFile(folder / "db/chrA.sq", "AACCGGTT");
    WriteFile(folder / "db/g.kvs", kDescription);
  }

  ToolRun Add(const std::vector<std::string>& model) {
    std::vector<std::string> arguments = {"--install", folder / "install", "-w", folder / "w.kvs", "genome",
                                          "add-background", folder / "db/g.kvs"};
    arguments.insert(arguments.end(), model.begin(), model.end());
    // The model options go after the description path.
    return RunProgram(arguments, KORVAN_CLI);
  }

  ScratchFolder folder;
};

TEST_F(AddBackground, BuildsTheFolderAndMakesItTheDefault) {
  const ToolRun run = Add({"--order", "1", "--step", "4", "--window", "8"});
  ASSERT_EQ(run.status, 0) << run.output;
  // The folder name is built from step, window and order.
  const std::string model = folder / "db/background/S4_W8_ORDER1";
  EXPECT_EQ(ReadFile(model + "/model.txt"), "order\t1\nstep\t4\nwindow\t8\n");
  // Two windows of 16 counts, 4 bytes each.
  EXPECT_EQ(std::filesystem::file_size(model + "/chrA.mc"), 2U * 16 * 4);
  const std::string description = ReadFile(folder / "db/g.kvs");
  for (const char* line : {"bg_path=background", "bg_num=1", "bg_setdefault_1=1", "bg_s_1=4", "bg_w_1=8",
                           "bg_o_1=1", "bg_folder_1=S4_W8_ORDER1"}) {
    // Each key must start a line, so a key that merely ends with the same text does not count.
    EXPECT_NE(description.find(std::string("\n") + line), std::string::npos) << line << " in\n" << description;
  }
}

TEST_F(AddBackground, ABadModelChangesNothing) {
  for (const std::vector<std::string>& model :
       {std::vector<std::string>{"--order", "1", "--step", "4"}, {"--order", "x", "--step", "4", "--window", "8"},
        {"--order", "1", "--step", "4", "--size", "8"}}) {
    // Each call lacks --window, gives a non-numeric order or adds an unknown option, and must end
    // with status 2; an order of 9 is well formed but refused with status 1.
    EXPECT_EQ(Add(model).status, 2);
  }
  EXPECT_EQ(Add({"--order", "9", "--step", "4", "--window", "8"}).status, 1);
  EXPECT_EQ(ReadFile(folder / "db/g.kvs"), kDescription);
  // None of the refused runs may create the background folder.
  EXPECT_FALSE(std::filesystem::exists(folder / "db/background"));
}

}  // namespace
}  // namespace korvan::tools::test
