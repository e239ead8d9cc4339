#pragma once
// A korvan-cli project for the tests that run commands: an installation
// folder with the matched-control tool (the fake tool), a genome database
// and one region item in the workspace p.kvs, the scratch folder current.

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli_verbs.h"
#include "fake_tool_records.h"
#include "scratch_folder.h"

namespace korvan::testing {

struct CliResult {
  int status;
  std::string out;
  std::string err;
};

class CliProjectTest : public ::testing::Test {
 protected:
  CurrentFolderGuard guard;
  ScratchFolder scratch;
  std::string install = scratch.Folder("Korvan Install");
  std::string tools = scratch.Folder("Korvan Install/bin");
  std::string workspace = scratch.path() + "p.kvs";

  void SetUp() override {
    ASSERT_EQ(::chdir(scratch.path().c_str()), 0);
    ASSERT_TRUE(InstallFakeTool(tools, "annot_matched_control"));
    WriteFakeToolConf(tools, "outputs=-o\n");
    scratch.Write("hg18.kvs",
                  "[item1]\ntype=genomedatabase\nitem_name=hg18\nspecies=human\n"
                  "annot_path=annotation\nannot_num=1\nannot_setdefault_1=1\nannot_type_1=refgene\n"
                  "annot_file_1=refGene.txt\n");
    scratch.Write("peaks.cod", "r1\tchr1\t1\t2\n");
    ASSERT_EQ(Call({"-w", workspace, "load-genome", "hg18.kvs"}).status, 0);
    ASSERT_EQ(Call({"-w", workspace, "load", "cod", "peaks.cod"}).status, 0);
  }

  // korvan-cli in this process; the scratch folder is current again after.
  CliResult Call(std::vector<std::string> args) {
    args.insert(args.begin(), "korvan-cli");
    std::ostringstream out, err;
    const int status = cli::Main(args, out, err);
    EXPECT_EQ(::chdir(scratch.path().c_str()), 0);
    return {status, out.str(), err.str()};
  }
};

}  // namespace korvan::testing
