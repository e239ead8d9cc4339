#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "cli_verbs.h"
#include "fake_tool_records.h"
#include "scratch_folder.h"

extern char** environ;

namespace korvan::cli {
namespace {

using korvan::testing::CurrentFolderGuard;
using korvan::testing::ReadFakeToolCalls;
using korvan::testing::ReadFile;
using korvan::testing::ScratchFolder;

struct Result {
  int status;
  std::string out;
  std::string err;
};

class CliRun : public ::testing::Test {
 protected:
  CurrentFolderGuard guard;
  ScratchFolder scratch;
  std::string install = scratch.Folder("Korvan Install");
  std::string tools = scratch.Folder("Korvan Install/bin");
  std::string workspace = scratch.path() + "p.kvs";

  void SetUp() override {
    ASSERT_EQ(::chdir(scratch.path().c_str()), 0);
    ASSERT_TRUE(korvan::testing::InstallFakeTool(tools, "annot_matched_control"));
    korvan::testing::WriteFakeToolConf(tools, "outputs=-o\n");
    scratch.Write("hg18.kvs",
                  "[item1]\ntype=genomedatabase\nitem_name=hg18\nspecies=human\n"
                  "annot_path=annotation\nannot_num=1\nannot_setdefault_1=1\nannot_type_1=refgene\n"
                  "annot_file_1=refGene.txt\n");
    scratch.Write("peaks.cod", "r1\tchr1\t1\t2\n");
    ASSERT_EQ(Call({"-w", workspace, "load-genome", "hg18.kvs"}).status, 0);
    ASSERT_EQ(Call({"-w", workspace, "load", "cod", "peaks.cod"}).status, 0);
  }

  Result Call(std::vector<std::string> args) {
    args.insert(args.begin(), "korvan-cli");
    std::ostringstream out, err;
    const int status = Main(args, out, err);
    EXPECT_EQ(::chdir(scratch.path().c_str()), 0);
    return {status, out.str(), err.str()};
  }
  Result RunCommand(std::vector<std::string> values) {
    std::vector<std::string> args = {"--install", install, "--current", "region/peaks.cod",
                                     "-w", workspace, "run", "get-matched-control-region"};
    args.insert(args.end(), values.begin(), values.end());
    return Call(args);
  }
};

TEST_F(CliRun, RunsACommandAsItsDialogWouldAndPrintsTheTable) {
  const std::string output = scratch.path() + "ctrl.cod";
  const Result run = RunCommand({"OutputFile=" + output, "RegionLength=250"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "table: COD " + output + "\n");
  const auto calls = ReadFakeToolCalls(tools + "fake_tool.log");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].arguments.at(9), scratch.path() + "peaks.cod") << "the current item";
  EXPECT_EQ(calls[0].arguments.at(15), "250");
  EXPECT_NE(ReadFile(workspace).find("item_name=ctrl.cod"), std::string::npos)
      << "the project is saved with the output";
  EXPECT_NE(ReadFile(workspace + ".dd").find("RegionLength=250"), std::string::npos)
      << "settings are kept beside the workspace";
}

TEST_F(CliRun, MotifCommandsRunFromTheCommandLine) {
  ASSERT_TRUE(korvan::testing::InstallFakeTool(tools, "sitescan_clusters"));
  ASSERT_TRUE(korvan::testing::InstallFakeTool(tools, "fa_hardmask"));
  ASSERT_TRUE(korvan::testing::InstallFakeTool(tools, "MistalScan"));
  scratch.Write("a.mat", "1 2\n");
  scratch.Write("seq.fa", ">a\nACGT\n");
  ASSERT_EQ(Call({"-w", workspace, "load", "mat", "a.mat"}).status, 0);
  const std::string output = scratch.path() + "c.cod";
  Result run = Call({"--install", install, "--current", "region/peaks.cod", "-w", workspace, "run",
                     "from-motif-mapping-result", "OutputFile=" + output});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "table: COD " + output + "\ntable: COD " + output + ".cluster.cod\n");

  run = Call({"--install", install, "-w", workspace, "run", "mistalscan",
              "InputFile=" + scratch.path() + "seq.fa", "OutputFile=" + scratch.path() + "scan",
              "Motifs=@a.mat"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "open: " + scratch.path() + "scan\n");
  EXPECT_EQ(ReadFile(scratch.path() + "scan_motifs.txt"), ">1\r\n\r1 2\r\n\r");
}

TEST_F(CliRun, ChecksAndUsageErrorsHaveTheirOwnStatus) {
  const Result missingOutput = RunCommand({});
  EXPECT_EQ(missingOutput.status, 1);
  EXPECT_EQ(missingOutput.err, "Please specify an output file!\n");

  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"NoSuchKey=1"}, {"RegionLength=many"}, {"Genome=mm9"},
        {"justtext"}, {"RegionFile=@absent.cod"}}) {
    const Result run = RunCommand(bad);
    EXPECT_EQ(run.status, 2) << bad.front();
    EXPECT_FALSE(run.err.empty());
  }
  EXPECT_TRUE(ReadFakeToolCalls(tools + "fake_tool.log").empty());
}

TEST_F(CliRun, AFailingToolExitsWithOne) {
  korvan::testing::WriteFakeToolConf(tools, "exit=4\nstdout=no luck\n");
  const Result run = RunCommand({"OutputFile=" + scratch.path() + "x.cod"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "no luck\n\n");
  EXPECT_TRUE(run.out.empty());
}

// A tool that prints a gigabyte: korvan-cli, run as its own process, stays
// small, and so do the log and the failure message.
TEST_F(CliRun, AToolPrintingAGigabyteCostsNoMemoryAndLeavesABoundedMessage) {
  constexpr long long kPrinted = 80LL * 13'421'772;  // 1 GB of whole lines
  korvan::testing::WriteFakeToolConf(tools, "exit=4\nstdout_bytes=" + std::to_string(kPrinted) + "\n");
  const std::vector<std::string> arguments = {
      KORVAN_CLI, "--install", install, "--current", "region/peaks.cod", "-w", workspace, "run",
      "get-matched-control-region", "OutputFile=" + scratch.path() + "ctrl.cod"};
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const std::string errors = scratch.path() + "errors.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT, 0644);
  pid_t child = -1;
  ASSERT_EQ(posix_spawn(&child, KORVAN_CLI, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  ASSERT_EQ(wait4(child, &status, 0, &usage), child);

  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(std::filesystem::file_size(scratch.path() + "output.tmp"), kPrinted);
  EXPECT_LT(usage.ru_maxrss, 256 * 1024) << "peak resident kilobytes";
  const std::string message = ReadFile(errors);
  EXPECT_LT(message.size(), 256u * 1024);
  EXPECT_NE(message.find(" bytes omitted "), std::string::npos) << message.substr(0, 200);
  EXPECT_LT(std::filesystem::file_size(scratch.path() + "commands.log"), 256u * 1024);
}

TEST_F(CliRun, ChoosesSignalsForTheRegionSignalByName) {
  ASSERT_TRUE(korvan::testing::InstallFakeTool(tools, "array_region_signal"));
  scratch.Write("a.bar", "bar");
  scratch.Write("b.bar", "bar");
  ASSERT_EQ(Call({"-w", workspace, "load", "bar", "b.bar", "a.bar"}).status, 0);
  const std::string output = scratch.path() + "max.txt";
  const Result run =
      Call({"--install", install, "-w", workspace, "run", "retrieve-signal-for-specific-regions",
            "Regions=@peaks.cod", "OutputFile=" + output, "Signals=@b.bar,@a.bar"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "table: TXT " + output + "\n");
  EXPECT_EQ(ReadFile(output + ".array_region_signal.arg"),
            ">a.bar\n\r[Filters]=0\n\r[Data Path]=" + scratch.path() + "a.bar\n\r>b.bar\n\r"
            "[Filters]=0\n\r[Data Path]=" + scratch.path() + "b.bar\n\r");
}

TEST_F(CliRun, ListsAndDescribesCommands) {
  const Result list = Call({"commands"});
  EXPECT_EQ(list.status, 0);
  EXPECT_NE(list.out.find("32793\tget-matched-control-region\tGet Matched Control Regions\n"),
            std::string::npos);
  const Result help = Call({"help", "get-matched-control-region"});
  EXPECT_NE(help.out.find("RegionLength\tinteger\t1000\n"), std::string::npos) << help.out;
  EXPECT_EQ(Call({"help", "fly"}).status, 2);
}

TEST_F(CliRun, TheGibbsSamplerTakesBothPagesAsOneFormAndMergesItsResults) {
  ASSERT_TRUE(korvan::testing::InstallFakeTool(tools, "gibbs_discover"));
  scratch.Write("seqs.fa", ">s\nACGT\n");
  ASSERT_EQ(Call({"-w", workspace, "load", "fasta", "seqs.fa"}).status, 0);
  const std::string output = scratch.path() + "g1";
  scratch.Write("g1.kvs", "[item1]\ntype=mat\nitem_name=g1_1.mat\nfile_path=g1_1.mat\n");
  const auto run = [&](const std::string& rows) {
    return Call({"--install", install, "-w", workspace, "run", "gibbs-motif-sampler",
                 "InputFile=@seqs.fa", "outFile=" + output, "nMotifNum=2",
                 "nPseudoType=User-specified", "strPriorPseudo=" + rows});
  };

  const Result refused = run("1000 0\n3 3");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("Please reset prior pseudocount or motif number so that they are consistent!"),
            std::string::npos)
      << "the Advanced page's check: " << refused.err;
  EXPECT_TRUE(ReadFakeToolCalls(tools + "fake_tool.log").empty());

  const Result help = Call({"help", "gibbs-motif-sampler"});
  EXPECT_NE(help.out.find("strPriorPseudo\ttext\t1000 0\\n2 2\\n2 2\\n2 2\\n2 2\\n2 2\n"), std::string::npos)
      << "one line, its line ends written \\n: " << help.out;
  const Result done = run("1000 0\\n3 3\\n2 2");
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(ReadFile(output + ".freqp"), "1000 0\r\n3 3\r\n2 2\r\n");
  EXPECT_NE(ReadFile(output + ".arg").find("[Init Motif Length L] = 12,12\n"), std::string::npos);
  ASSERT_EQ(ReadFakeToolCalls(tools + "fake_tool.log").size(), 1u);
  EXPECT_NE(ReadFile(workspace).find("item_name=g1_1.mat"), std::string::npos)
      << "the tool's workspace is merged and the project saved";
  const std::string settings = ReadFile(workspace + ".dd");
  EXPECT_NE(settings.find("[CMotifSamplerBasicPage]\noutFile0=" + output + "\n"), std::string::npos)
      << settings;
  EXPECT_NE(settings.find("nMotifNum=2"), std::string::npos) << settings;
}

// Peak Detection (Tarnel) on a BAR dataset merged from a workspace file.
class CliTiling : public CliRun {
 protected:
  void SetUp() override {
    CliRun::SetUp();
    ASSERT_TRUE(korvan::testing::InstallFakeTool(tools, "array_peaks"));
    scratch.Write("norm1.kvs",
                  "[item1]\ntype=bartilingexp\nitem_name=norm1\nbar_folder=" + scratch.path() +
                      "\nlib_num=1\nsample_num=2\ngroup_num=2\nsample_alias_1=c\nsample_group_1=1\n"
                      "bar_file_1_1=c.bar\nsample_alias_2=t\nsample_group_2=2\nbar_file_2_1=t.bar\n");
    ASSERT_EQ(Call({"-w", workspace, "merge", "norm1.kvs"}).status, 0);
  }
  Result RunPeaks(std::vector<std::string> values) {
    std::vector<std::string> args = {"--install", install, "-w", workspace, "run",
                                     "peak-detection-tarnel"};
    args.insert(args.end(), values.begin(), values.end());
    return Call(args);
  }
};

TEST_F(CliTiling, ValuesApplyInTheirOrderAsClicksWould) {
  scratch.Folder("Korvan Install/browser/wwwroot/sessions");
  const std::string base = scratch.path() + "run1";
  const Result run = RunPeaks({"Dataset=@norm1", "OutputBase=" + base, "HalfWindowProbes=7",
                               "Method=MA", "ComparisonType=0", "VarianceCount=2",
                               "VarianceGroups=1\n2\n"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "table: COD " + base + "_all.cod\n");
  const std::string arguments = ReadFile(base + "_arg.txt");
  for (const char* line : {"\n[Patterns of Interest]\n1>0.0\n", "\n[Selection Offset] = 7\n",
                           "\n[Common Variance Groups] = 2\n1\n2\n\n",
                           "\n[Exchangeable Groups] = 1\n1 2\n\n"}) {
    EXPECT_NE(arguments.find(line), std::string::npos) << line << " in\n" << arguments;
  }
  EXPECT_EQ(ReadFakeToolCalls(tools + "fake_tool.log").at(0).arguments,
            std::vector<std::string>{base + "_arg.txt"});
  const std::string saved = ReadFile(workspace);
  EXPECT_NE(saved.find("file_path=" + base + "_1.ma.bar\n"), std::string::npos) << saved;
}

TEST_F(CliTiling, AFileThatCannotBeWrittenExitsWithOne) {
  const Result run = RunPeaks({"Dataset=@norm1", "OutputBase=" + scratch.path() + "no/run1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Cannot write parameter settings to argument file!\n");
  EXPECT_TRUE(ReadFakeToolCalls(tools + "fake_tool.log").empty());
}

}  // namespace
}  // namespace korvan::cli
