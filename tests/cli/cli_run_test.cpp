/*
 * Drives the built korvan-cli through its run, commands, help, tree and tools verbs. Each test
 * checks exit statuses, printed tables and JSON reports, what the fake tools received or wrote,
 * and what ends up in the workspace and its .dd settings file. Most tests go through the fixture's
 * Call. Spawn starts the program as a separate process where a tool's own output reaches real file
 * descriptors, or where peak memory is measured. Tests set up the fake tools with
 * WriteFakeToolConf before running, then read the recorded calls back from fake_tool.log.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_project_fixture.h"
#include "cli_verbs.h"
#include "fake_tool_records.h"
#include "scratch_folder.h"

// Declared so the spawned child is given this process's environment, PATH included.
extern char** environ;

namespace korvan::cli {
namespace {

using korvan::testing::CurrentFolderGuard;
using korvan::testing::ReadFakeToolCalls;
using korvan::testing::ReadFile;
using korvan::testing::ScratchFolder;
using Json = nlohmann::ordered_json;

using Result = korvan::testing::CliResult;

// Adds two ways to run the program on top of the project fixture: Spawn starts a separate process,
// and RunCommand runs get-matched-control-region on the current region item.
class CliRun : public korvan::testing::CliProjectTest {
 protected:
  // The real program as a process of its own, its streams in files: what a
  // tool started from it prints reaches them as it would a terminal.
  Result Spawn(const std::vector<std::string>& arguments, rusage* usage = nullptr) {
    // argv[0] is the program path itself, the same path that posix_spawn is given.
    std::vector<std::string> all = {KORVAN_CLI};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // posix_spawn takes non-const char pointers; the strings stay owned by all, which outlives the
    // spawn call, and the array ends with the required null pointer.
    for (const std::string& argument : all) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string out = scratch.path() + "stdout.txt";
    const std::string err = scratch.path() + "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC empties files left by an earlier Spawn in the same test, so each Result holds only
    // this run's output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, KORVAN_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Checked as an expectation, not an assertion, so the test goes on and reports the later
    // mismatches too.
    EXPECT_EQ(spawned, 0);
    int status = 0;
    rusage ignored{};
    // wait4 both reaps the child and fills in its resource usage; with no rusage from the caller,
    // the usage lands in a local that is dropped.
    EXPECT_EQ(wait4(child, &status, 0, usage != nullptr ? usage : &ignored), child);
    // A child ended by a signal has no exit status and is reported as -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
  }
  Result RunCommand(std::vector<std::string> values) {
    // Options come before the verb and the test's values are appended after the command name, so a
    // test can put --json among them.
    std::vector<std::string> args = {"--install", install, "--current", "region/peaks.cod",
                                     "-w", workspace, "run", "get-matched-control-region"};
    args.insert(args.end(), values.begin(), values.end());
    return Call(args);
  }
};

TEST_F(CliRun, RunsACommandAsItsDialogWouldAndPrintsTheTable) {
  const std::string output = scratch.path() + "ctrl.cod";
  // OutputFile is required by the command; RegionLength overrides the default of 1000 that help
  // reports.
  const Result run = RunCommand({"OutputFile=" + output, "RegionLength=250"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "table: COD " + output + "\n");
  const auto calls = ReadFakeToolCalls(tools + "fake_tool.log");
  ASSERT_EQ(calls.size(), 1u);
  // Positions 9 and 15 of the recorded arguments are where this command places the current item's
  // file and the region length.
  EXPECT_EQ(calls[0].arguments.at(9), scratch.path() + "peaks.cod") << "the current item";
  EXPECT_EQ(calls[0].arguments.at(15), "250");
  EXPECT_NE(ReadFile(workspace).find("item_name=ctrl.cod"), std::string::npos)
      << "the project is saved with the output";
  EXPECT_NE(ReadFile(workspace + ".dd").find("RegionLength=250"), std::string::npos)
      << "settings are kept beside the workspace";
}

TEST_F(CliRun, MotifCommandsRunFromTheCommandLine) {
  // Beside their outputs, the clusters and the scan's module table.
  korvan::testing::WriteFakeToolConf(
      tools, "outputs=-o\nsitescan_clusters.companions=.cluster.cod\nMistalScan.companions=_module.txt\n");
  ASSERT_TRUE(korvan::testing::InstallFakeTool(tools, "sitescan_clusters"));
  ASSERT_TRUE(korvan::testing::InstallFakeTool(tools, "fa_hardmask"));
  ASSERT_TRUE(korvan::testing::InstallFakeTool(tools, "MistalScan"));
  scratch.Write("a.mat", "1 2\n");
  scratch.Write("seq.fa", ">a\nACGT\n");
  // Loading a.mat makes it a workspace item that Motifs=@a.mat can name in the second run.
  ASSERT_EQ(Call({"-w", workspace, "load", "mat", "a.mat"}).status, 0);
  const std::string output = scratch.path() + "c.cod";
  Result run = Call({"--install", install, "--current", "region/peaks.cod", "-w", workspace, "run",
                     "from-motif-mapping-result", "OutputFile=" + output});
  EXPECT_EQ(run.status, 0) << run.err;
  // Both the output and its .cluster.cod companion are reported as tables, in that order.
  EXPECT_EQ(run.out, "table: COD " + output + "\ntable: COD " + output + ".cluster.cod\n");

  run = Call({"--install", install, "-w", workspace, "run", "mistalscan",
              "InputFile=" + scratch.path() + "seq.fa", "OutputFile=" + scratch.path() + "scan",
              "Motifs=@a.mat"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The scan's output is reported as something to open, not as a table.
  EXPECT_EQ(run.out, "open: " + scratch.path() + "scan\n");
  // The motif file handed to the tool is compared byte for byte, line endings included.
  EXPECT_EQ(ReadFile(scratch.path() + "scan_motifs.txt"), ">1\r\n\r1 2\r\n\r");
}

TEST_F(CliRun, ChecksAndUsageErrorsHaveTheirOwnStatus) {
  // With no OutputFile the command's own check refuses with status 1 and the dialog's message.
  const Result missingOutput = RunCommand({});
  EXPECT_EQ(missingOutput.status, 1);
  EXPECT_EQ(missingOutput.err, "Please specify an output file!\n");

  // Each of these is rejected before the command runs, with status 2: an unknown key, a
  // non-integer for an integer field, a genome the workspace does not hold, an argument with no
  // equals sign, and a reference to an absent item.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"NoSuchKey=1"}, {"RegionLength=many"}, {"Genome=mm9"},
        {"justtext"}, {"RegionFile=@absent.cod"}}) {
    const Result run = RunCommand(bad);
    EXPECT_EQ(run.status, 2) << bad.front();
    EXPECT_FALSE(run.err.empty());
  }
  // The empty call log shows that none of the refused runs started a tool.
  EXPECT_TRUE(ReadFakeToolCalls(tools + "fake_tool.log").empty());
}

TEST_F(CliRun, AFailingToolExitsWithOne) {
  // The tool prints one line and exits with 4, yet the program's own status is 1; the message
  // carries the tool's status, its name and what it printed.
  korvan::testing::WriteFakeToolConf(tools, "exit=4\nstdout=no luck\n");
  const Result run = RunCommand({"OutputFile=" + scratch.path() + "x.cod"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "The command failed (exit status 4): annot_matched_control\nno luck\n\n");
  EXPECT_TRUE(run.out.empty());
}

// A tool that prints a gigabyte: korvan-cli, run as its own process, stays
// small, and so do the log and the failure message.
TEST_F(CliRun, AToolPrintingAGigabyteCostsNoMemoryAndLeavesABoundedMessage) {
  // 80 times 13,421,772 is 1,073,741,760 bytes, just under 2^30 and a whole multiple of 80.
  constexpr long long kPrinted = 80LL * 13'421'772;  // 1 GB of whole lines
  korvan::testing::WriteFakeToolConf(tools, "exit=4\nstdout_bytes=" + std::to_string(kPrinted) + "\n");
  rusage usage{};
  // Spawn rather than Call, so the peak memory wait4 reports belongs to korvan-cli alone and not
  // to the test process.
  const Result run = Spawn({"--install", install, "--current", "region/peaks.cod", "-w", workspace,
                            "run", "get-matched-control-region",
                            "OutputFile=" + scratch.path() + "ctrl.cod"},
                           &usage);

  EXPECT_EQ(run.status, 1);
  // The full output still reaches output.tmp in the scratch folder, while the checks below bound
  // memory and message size.
  EXPECT_EQ(std::filesystem::file_size(scratch.path() + "output.tmp"), kPrinted);
  // ru_maxrss is in kilobytes on Linux, so this allows 256 MiB of peak resident memory for a
  // gigabyte of output.
  EXPECT_LT(usage.ru_maxrss, 256 * 1024) << "peak resident kilobytes";
  const std::string& message = run.err;
  EXPECT_LT(message.size(), 256u * 1024);
  // The message keeps only part of the output and marks the cut with " bytes omitted "; on failure
  // its first 200 characters are printed.
  EXPECT_NE(message.find(" bytes omitted "), std::string::npos) << message.substr(0, 200);
  // The commands log is held under the same 256 KiB bound.
  EXPECT_LT(std::filesystem::file_size(scratch.path() + "commands.log"), 256u * 1024);
}

TEST_F(CliRun, ChoosesSignalsForTheRegionSignalByName) {
  ASSERT_TRUE(korvan::testing::InstallFakeTool(tools, "array_region_signal"));
  scratch.Write("a.bar", "bar");
  scratch.Write("b.bar", "bar");
  // The bars are loaded b first and Signals also names b first, yet the argument file checked
  // below lists a.bar before b.bar.
  ASSERT_EQ(Call({"-w", workspace, "load", "bar", "b.bar", "a.bar"}).status, 0);
  const std::string output = scratch.path() + "max.txt";
  const Result run =
      Call({"--install", install, "-w", workspace, "run", "retrieve-signal-for-specific-regions",
            "Regions=@peaks.cod", "OutputFile=" + output, "Signals=@b.bar,@a.bar"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "table: TXT " + output + "\n");
  // The argument file beside the output gives each signal its name, a filter count and its
  // absolute data path.
  EXPECT_EQ(ReadFile(output + ".array_region_signal.arg"),
            ">a.bar\n\r[Filters]=0\n\r[Data Path]=" + scratch.path() + "a.bar\n\r>b.bar\n\r"
            "[Filters]=0\n\r[Data Path]=" + scratch.path() + "b.bar\n\r");
}

TEST_F(CliRun, ListsAndDescribesCommands) {
  // Each list line is the command's id, name and caption, separated by tabs.
  const Result list = Call({"commands"});
  EXPECT_EQ(list.status, 0);
  EXPECT_NE(list.out.find("32793\tget-matched-control-region\tGet Matched Control Regions\n"),
            std::string::npos);
  const Result help = Call({"help", "get-matched-control-region"});
  // Help prints one tab-separated line per field: key, kind and default value.
  EXPECT_NE(help.out.find("RegionLength\tinteger\t1000\n"), std::string::npos) << help.out;
  // An unknown command name is a usage error.
  EXPECT_EQ(Call({"help", "fly"}).status, 2);
}

TEST_F(CliRun, TheGibbsSamplerTakesBothPagesAsOneFormAndMergesItsResults) {
  ASSERT_TRUE(korvan::testing::InstallFakeTool(tools, "gibbs_discover"));
  scratch.Write("seqs.fa", ">s\nACGT\n");
  ASSERT_EQ(Call({"-w", workspace, "load", "fasta", "seqs.fa"}).status, 0);
  const std::string output = scratch.path() + "g1";
  // g1.kvs is the workspace found under the output base once the tool has run; its g1_1.mat item
  // is what gets merged into the project.
  scratch.Write("g1.kvs", "[item1]\ntype=mat\nitem_name=g1_1.mat\nfile_path=g1_1.mat\n");
  scratch.Write("g1_1.mat", "1 0 0 0\n");
  // Every run asks for two motifs with user-specified prior pseudocounts; only the rows of the
  // prior change.
  const auto run = [&](const std::string& rows) {
    return Call({"--install", install, "-w", workspace, "run", "gibbs-motif-sampler",
                 "InputFile=@seqs.fa", "outFile=" + output, "nMotifNum=2",
                 "nPseudoType=User-specified", "strPriorPseudo=" + rows});
  };

  // Two rows split by a real newline character are refused by the consistency check with status 1,
  // before any tool starts.
  const Result refused = run("1000 0\n3 3");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("Please reset prior pseudocount or motif number so that they are consistent!"),
            std::string::npos)
      << "the Advanced page's check: " << refused.err;
  EXPECT_TRUE(ReadFakeToolCalls(tools + "fake_tool.log").empty());

  const Result help = Call({"help", "gibbs-motif-sampler"});
  EXPECT_NE(help.out.find("strPriorPseudo\ttext\t1000 0\\n2 2\\n2 2\\n2 2\\n2 2\\n2 2\n"), std::string::npos)
      << "one line, its line ends written \\n: " << help.out;
  // Three rows separated by backslash-n are accepted, and the .freqp file receives them as real
  // lines ending in CR LF.
  const Result done = run("1000 0\\n3 3\\n2 2");
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(ReadFile(output + ".freqp"), "1000 0\r\n3 3\r\n2 2\r\n");
  // The argument file gives an initial motif length of 12 for each of the two motifs.
  EXPECT_NE(ReadFile(output + ".arg").find("[Init Motif Length L] = 12,12\n"), std::string::npos);
  ASSERT_EQ(ReadFakeToolCalls(tools + "fake_tool.log").size(), 1u);
  EXPECT_NE(ReadFile(workspace).find("item_name=g1_1.mat"), std::string::npos)
      << "the tool's workspace is merged and the project saved";
  const std::string settings = ReadFile(workspace + ".dd");
  // The settings file stores the output base as outFile0 under the basic page's section, next to
  // the motif number.
  EXPECT_NE(settings.find("[CMotifSamplerBasicPage]\noutFile0=" + output + "\n"), std::string::npos)
      << settings;
  EXPECT_NE(settings.find("nMotifNum=2"), std::string::npos) << settings;
}

// Peak Detection (Tarnel) on a BAR dataset merged from a workspace file.
class CliTiling : public CliRun {
 protected:
  // Every tiling test starts with the dataset norm1 merged into the workspace; an ASSERT failure
  // here stops the test before its body runs.
  void SetUp() override {
    CliRun::SetUp();
    ASSERT_TRUE(korvan::testing::InstallFakeTool(tools, "array_peaks"));
    // One library, with bar_folder set to the scratch folder: sample c in group 1 and sample t in
    // group 2, each with one BAR file.
    scratch.Write("norm1.kvs",
                  "[item1]\ntype=bartilingexp\nitem_name=norm1\nbar_folder=" + scratch.path() +
                      "\nlib_num=1\nsample_num=2\ngroup_num=2\nsample_alias_1=c\nsample_group_1=1\n"
                      "bar_file_1_1=c.bar\nsample_alias_2=t\nsample_group_2=2\nbar_file_2_1=t.bar\n");
    ASSERT_EQ(Call({"-w", workspace, "merge", "norm1.kvs"}).status, 0);
  }
  Result RunPeaks(std::vector<std::string> values) {
    // Same pattern as RunCommand, but for peak-detection-tarnel and with no current item.
    std::vector<std::string> args = {"--install", install, "-w", workspace, "run",
                                     "peak-detection-tarnel"};
    args.insert(args.end(), values.begin(), values.end());
    return Call(args);
  }
};

TEST_F(CliTiling, ValuesApplyInTheirOrderAsClicksWould) {
  scratch.Folder("Korvan Install/browser/wwwroot/sessions");
  const std::string base = scratch.path() + "run1";
  // The results the tool names by the base.
  korvan::testing::WriteFakeToolConf(tools, "create=" + base + "_all.cod\ncreate=" + base +
                                                "_1.fc.bar\ncreate=" + base + "_1.ma.bar\n");
  // Values are applied one after another, the way clicks on the form would be; VarianceGroups
  // holds real newlines, one group id per line.
  const Result run = RunPeaks({"Dataset=@norm1", "OutputBase=" + base, "HalfWindowProbes=7",
                               "Method=MA", "ComparisonType=0", "VarianceCount=2",
                               "VarianceGroups=1\n2\n"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "table: COD " + base + "_all.cod\n");
  const std::string arguments = ReadFile(base + "_arg.txt");
  // Each block is searched together with its surrounding newlines, so it must stand as whole
  // lines; the selection offset takes HalfWindowProbes, and the two variance groups are listed one
  // per line.
  for (const char* line : {"\n[Patterns of Interest]\n1>0.0\n", "\n[Selection Offset] = 7\n",
                           "\n[Common Variance Groups] = 2\n1\n2\n\n",
                           "\n[Exchangeable Groups] = 1\n1 2\n\n"}) {
    EXPECT_NE(arguments.find(line), std::string::npos) << line << " in\n" << arguments;
  }
  // The tool is started with the argument file as its only argument.
  EXPECT_EQ(ReadFakeToolCalls(tools + "fake_tool.log").at(0).arguments,
            std::vector<std::string>{base + "_arg.txt"});
  const std::string saved = ReadFile(workspace);
  // The .ma.bar result the tool created is saved in the workspace by its path.
  EXPECT_NE(saved.find("file_path=" + base + "_1.ma.bar\n"), std::string::npos) << saved;
}

TEST_F(CliTiling, AFileThatCannotBeWrittenExitsWithOne) {
  // The folder no does not exist, so the argument file cannot be created and the run stops with
  // status 1 before any tool.
  const Result run = RunPeaks({"Dataset=@norm1", "OutputBase=" + scratch.path() + "no/run1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Cannot write parameter settings to argument file!\n");
  EXPECT_TRUE(ReadFakeToolCalls(tools + "fake_tool.log").empty());
}

// Splits text at tabs.
std::vector<std::string> Cells(const std::string& line) {
  // Consecutive tabs give empty cells but a trailing tab adds none: x, tab, y, tab yields {x, y},
  // and empty text yields no cells.
  std::vector<std::string> cells;
  std::istringstream in(line);
  std::string cell;
  while (std::getline(in, cell, '\t')) cells.push_back(cell);
  return cells;
}

// Splits at newlines; a final newline adds no empty line, so a, newline, b, newline gives two
// lines and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

Json Parsed(const Result& result) {
  // Records a failure, showing the text, when standard output is not exactly one JSON document.
  EXPECT_TRUE(Json::accept(result.out)) << result.out;
  // Parses without exceptions, so a malformed report gives a discarded value rather than throwing
  // out of parse.
  return Json::parse(result.out, nullptr, false);
}

TEST_F(CliRun, CommandsAndHelpInJsonSayWhatTheLinesSay) {
  const auto lines = Lines(Call({"commands"}).out);
  const Json commands = Parsed(Call({"--json", "commands"}));
  // The JSON list has one entry per text line, in the same order.
  ASSERT_EQ(commands.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto cells = Cells(lines[i]);
    const Json& command = commands[i];
    EXPECT_EQ(std::to_string(command["id"].get<int>()), cells.at(0));
    EXPECT_EQ(command["name"], cells.at(1));
    EXPECT_EQ(command["caption"], cells.at(2));

    // Each command's fields, the option after the verb's own arguments.
    const std::string name = cells.at(1);
    const auto fieldLines = Lines(Call({"help", name}).out);
    const Json help = Parsed(Call({"help", name, "--json"}));
    EXPECT_EQ(help["name"], name);
    // Every command names at least one tool.
    EXPECT_FALSE(help["tools"].empty()) << name;
    ASSERT_EQ(help["fields"].size(), fieldLines.size()) << name;
    for (std::size_t f = 0; f < fieldLines.size(); ++f) {
      const auto fieldCells = Cells(fieldLines[f]);
      const Json& field = help["fields"][f];
      EXPECT_EQ(field["key"], fieldCells.at(0)) << name;
      EXPECT_EQ(field["kind"], fieldCells.at(1)) << name;
      // A text of several lines is shown with \n between its lines.
      if (field["value"].get<std::string>().find('\n') == std::string::npos) {
        // A field with an empty value may print only two cells, so a missing third cell compares
        // as empty.
        EXPECT_EQ(field["value"], fieldCells.size() > 2 ? fieldCells[2] : "") << name;
      }
      if (field["kind"] == "radio") {
        std::string choices;
        for (const auto& choice : field["choices"]) {
          // Radio choices joined with a bar must equal the fourth text cell.
          choices += (choices.empty() ? "" : "|") + choice.get<std::string>();
        }
        EXPECT_EQ(choices, fieldCells.at(3)) << name;
      }
    }
  }
  // get-matched-control-region lists exactly one tool, annot_matched_control.
  EXPECT_EQ(Parsed(Call({"help", "get-matched-control-region", "--json"}))["tools"],
            Json::array({"annot_matched_control"}));
}

TEST_F(CliRun, TreeInJsonNamesEveryItemWithItsTypeAndFile) {
  // The fixture's workspace p.kvs holds the hg18 genome and the peaks.cod region item.
  const Json tree = Parsed(Call({"-w", workspace, "tree", "--json"}));
  EXPECT_EQ(tree["name"], "p.kvs");
  EXPECT_EQ(tree["path"], workspace);
  // Index 1 holds the genomes and index 2 the regions.
  ASSERT_EQ(tree["categories"].size(), 8u);
  const Json& genomes = tree["categories"][1];
  EXPECT_EQ(genomes["keyword"], "genome");
  ASSERT_EQ(genomes["children"].size(), 1u);
  EXPECT_EQ(genomes["children"][0]["name"], "hg18");
  EXPECT_EQ(genomes["children"][0]["type"], "GENOMEDATABASE");
  // The region item below has no children key: its entry is exactly name, type and path.
  EXPECT_TRUE(genomes["children"][0]["children"].is_array()) << "a genome holds its lists";
  const Json& regions = tree["categories"][2];
  EXPECT_EQ(regions["keyword"], "region");
  EXPECT_EQ(regions["children"],
            Json::array({{{"name", "peaks.cod"}, {"type", "COD"},
                          {"path", scratch.path() + "peaks.cod"}}}));
}

TEST_F(CliRun, RunInJsonReportsValuesOutputsTablesAndStatus) {
  const std::string output = scratch.path() + "ctrl.cod";
  // --json given among the values still turns the whole run into a JSON report.
  const Result run = RunCommand({"--json", "OutputFile=" + output, "RegionLength=250"});
  EXPECT_EQ(run.status, 0) << run.err;
  const Json report = Parsed(run);
  EXPECT_EQ(report["command"], "get-matched-control-region");
  EXPECT_EQ(report["status"], "done");
  std::map<std::string, std::string> values;
  for (const Json& field : report["fields"]) {
    // Fields are gathered into a map by key, so the checks do not depend on their order in the
    // report.
    values[field["key"].get<std::string>()] = field["value"].get<std::string>();
  }
  EXPECT_EQ(values.at("RegionLength"), "250");
  EXPECT_EQ(values.at("OutputFile"), output);
  // Genome was not given, so its value is the workspace's genome, written as the reference @hg18.
  EXPECT_EQ(values.at("Genome"), "@hg18");
  EXPECT_EQ(report["outputs"], Json::array({{{"category", "region"},
                                             {"type", "COD"},
                                             {"name", "ctrl.cod"},
                                             {"path", output}}}));
  EXPECT_EQ(report["tables"], Json::array({{{"kind", "COD"}, {"path", output}}}));
  // files, urls and messages appear as empty arrays rather than being left out.
  EXPECT_EQ(report["files"], Json::array());
  EXPECT_EQ(report["urls"], Json::array());
  EXPECT_EQ(report["messages"], Json::array());

  // The same output again, from another folder: the item now names the
  // new file, which is an output too.
  const std::string moved = scratch.Folder("again") + "ctrl.cod";
  // --answer yes is given so that any question this run asks about the existing ctrl.cod item is
  // answered yes.
  const Json again = Parsed(Call({"--install", install, "--answer", "yes", "--current",
                                  "region/peaks.cod", "-w", workspace, "--json", "run",
                                  "get-matched-control-region", "OutputFile=" + moved}));
  ASSERT_EQ(again["outputs"].size(), 1u);
  EXPECT_EQ(again["outputs"][0]["path"], moved);
}

TEST_F(CliRun, RunInJsonTellsARefusalFromAFailure) {
  // A refusal and a tool failure both exit with 1; only the report's status field tells them
  // apart.
  const Result refused = RunCommand({"--json"});
  EXPECT_EQ(refused.status, 1);
  const Json check = Parsed(refused);
  EXPECT_EQ(check["status"], "refused");
  EXPECT_EQ(check["messages"], Json::array({"Please specify an output file!"}));
  EXPECT_EQ(check["outputs"], Json::array());

  korvan::testing::WriteFakeToolConf(tools, "exit=4\nstdout=no luck\n");
  const Result failed = RunCommand({"--json", "OutputFile=" + scratch.path() + "x.cod"});
  EXPECT_EQ(failed.status, 1);
  const Json tool = Parsed(failed);
  EXPECT_EQ(tool["status"], "failed");
  // The message is the text-mode error without its final newline.
  EXPECT_EQ(tool["messages"],
            Json::array({"The command failed (exit status 4): annot_matched_control\nno luck\n"}));
  EXPECT_EQ(tool["tables"], Json::array());

  // A usage error writes no report to standard output.
  EXPECT_TRUE(RunCommand({"--json", "NoSuchKey=1"}).out.empty()) << "a usage error has no report";
}

// The Gibbs sampler prints its progress straight to the terminal: in JSON
// mode that goes to standard error, so standard output is the document.
TEST_F(CliRun, RunInJsonKeepsAnUncapturedToolsOutputOffStandardOutput) {
  ASSERT_TRUE(korvan::testing::InstallFakeTool(tools, "gibbs_discover"));
  // The sampler prints to both of its streams and creates the g1.kvs workspace that the run
  // merges.
  korvan::testing::WriteFakeToolConf(
      tools, "stdout=iteration 1 of 500\nstderr=a warning\ncreate=" + scratch.path() +
                 "g1.kvs\n");
  scratch.Write("seqs.fa", ">s\nACGT\n");
  ASSERT_EQ(Call({"-w", workspace, "load", "fasta", "seqs.fa"}).status, 0);

  // Spawn puts the program's streams in files, so whatever the tool writes to the inherited
  // descriptors is captured.
  const Result run = Spawn({"--install", install, "-w", workspace, "--json", "run",
                            "gibbs-motif-sampler", "InputFile=@seqs.fa",
                            "outFile=" + scratch.path() + "g1"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Parsed(run)["status"], "done");
  // Both of the tool's streams end up on standard error, its standard output line first.
  EXPECT_NE(run.err.find("iteration 1 of 500\na warning\n"), std::string::npos) << run.err;

  const Result lines = Spawn({"--install", install, "-w", workspace, "run", "gibbs-motif-sampler",
                              "InputFile=@seqs.fa", "outFile=" + scratch.path() + "g1"});
  // In text mode the tool's standard output reaches standard output.
  EXPECT_EQ(lines.out, "iteration 1 of 500\n") << "without JSON the terminal shows it as before";
}

TEST_F(CliRun, ToolsFailsWhileTheSlurmRunnerCannotRunThem) {
  // Korvan.ini in the install selects the Slurm runner and its extra options.
  scratch.Write("Korvan Install/Korvan.ini", "Runner=slurm\nSlurmOptions=-p short\n");
  // Neither srun nor sinfo on PATH.
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  ASSERT_EQ(setenv("PATH", scratch.Folder("empty").c_str(), 1), 0);
  const Result listed = Call({"--install", install, "tools"});
  const Result json = Call({"--install", install, "tools", "--json"});
  // PATH is put back straight after the two calls, before anything is checked.
  setenv("PATH", path.c_str(), 1);
  // An unusable runner makes tools exit with 1; its line comes last and says why.
  EXPECT_EQ(listed.status, 1);
  EXPECT_EQ(Lines(listed.out).back(),
            "runner\tslurm\tTools run as Slurm jobs (srun -p short): srun not found, sinfo does not "
            "answer.");
  const Json report = Parsed(json);
  EXPECT_EQ(report["runner"]["runner"], "slurm");
  EXPECT_EQ(report["runner"]["usable"], false);
}

TEST_F(CliRun, ToolsListsFoundMissingAndNotExecutableAndFailsUnlessAllAreFound) {
  // annot_matched_control is installed; fa_hardmask cannot be run.
  scratch.Write("Korvan Install/bin/fa_hardmask", "#!/bin/sh\n");
  ASSERT_EQ(::chmod((tools + "fa_hardmask").c_str(), 0644), 0);

  const Result listed = Call({"--install", install, "tools"});
  EXPECT_EQ(listed.status, 1);
  const auto lines = Lines(listed.out);
  // rfind from position 0 matches only at the start, so lineOf returns the line beginning with the
  // tool name and a tab, or an empty string.
  const auto lineOf = [&lines](const std::string& tool) {
    for (const auto& line : lines) {
      if (line.rfind(tool + "\t", 0) == 0) return line;
    }
    return std::string();
  };
  EXPECT_EQ(lineOf("annot_matched_control"),
            "annot_matched_control\tfound\tget-matched-control-region");
  EXPECT_EQ(lineOf("fa_hardmask"),
            "fa_hardmask\tnot executable\tfasta-soft-mask-a-c-g-t-hard-mask-n,mistal,mistalscan");
  EXPECT_EQ(lineOf("interval_overlap"), "interval_overlap\tmissing\tget-region-overlap-summary");

  const Result json = Call({"--install", install, "tools", "--json"});
  EXPECT_EQ(json.status, 1);
  const Json report = Parsed(json);
  EXPECT_EQ(report["toolFolder"], tools);
  // The last line is the runner's.
  ASSERT_EQ(report["tools"].size() + 1, lines.size());
  EXPECT_EQ(lines.back(), "runner\tlocal\tTools run on this computer.");
  EXPECT_EQ(report["runner"]["runner"], "local");
  // Stops before the runner's line and compares tool name, status and joined command names.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const auto cells = Cells(lines[i]);
    const Json& tool = report["tools"][i];
    EXPECT_EQ(tool["tool"], cells.at(0));
    EXPECT_EQ(tool["status"], cells.at(1));
    std::string commands;
    for (const auto& command : tool["commands"]) {
      commands += (commands.empty() ? "" : ",") + command.get<std::string>();
    }
    EXPECT_EQ(commands, cells.at(2));
  }

  // With every tool in place the answer is yes.
  ASSERT_EQ(::unlink((tools + "fa_hardmask").c_str()), 0);
  // With the non-executable fa_hardmask removed, every listed tool except the already installed
  // annot_matched_control gets a fake installed.
  for (const auto& tool : report["tools"]) {
    if (tool["tool"] != "annot_matched_control") {
      ASSERT_TRUE(korvan::testing::InstallFakeTool(tools, tool["tool"].get<std::string>()));
    }
  }
  const Result complete = Call({"--install", install, "tools"});
  // With nothing missing or unusable the status is 0 and no line says missing.
  EXPECT_EQ(complete.status, 0);
  EXPECT_EQ(complete.out.find("\tmissing\t"), std::string::npos);
}

}  // namespace
}  // namespace korvan::cli
