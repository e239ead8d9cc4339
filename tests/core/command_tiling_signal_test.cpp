/*
 * Tests the commands that take signals or text tables and run tiling tools: region signal
 * retrieval, text import into a bar dataset, and quantile normalisation of a table. Each test
 * installs fake tools, adds CItems through the fixture helpers, fills the form in Run's callback
 * and checks the arguments, the log, and what joins the project. Some tests run the validation
 * order case by case, adding a little more to the form each time, and check that a refused form
 * calls no tool and leaves the project unchanged.
 */
#include "command_fixture.h"
#include "commands/command_ids.h"

namespace korvan {
namespace {

using testing::CommandTest;
using testing::ReadFile;

class TilingSignal : public CommandTest {
 protected:
  // A signal of the Signals category, its file in the work folder.
  CItem* AddSignal(const std::string& name) {
    // The file is written in the work folder first, so the signal item points at a file that
    // exists; the new signal is the last one in AllBarSignals.
    const std::string path = scratch.Write("work dir/" + name, "bar");
    project.AddOutputItem(types::BAR, 1, name, path);
    return project.AllBarSignals().back();
  }
  CItem* AddTable(const std::string& name) {
    // The header line gives the table file some content; the new table is the last one in
    // TextTables.
    const std::string path = scratch.Write("work dir/" + name, "chr\tpos\tv\n");
    project.AddOutputItem(types::TXT, 1, name, path);
    return project.TextTables().back();
  }
  std::vector<std::string> TableNames() {
    std::vector<std::string> names;
    for (const CItem* item : project.TextTables()) names.push_back(item->name);
    return names;
  }
};

// The tool's "outputs=-o" conf tells the fake which argument names its output, so the file after
// "-o" is created and can be added.
TEST_F(TilingSignal, RegionSignalWritesTheArgumentFileInListOrderAndOpensTheTable) {
  InstallTool("array_region_signal", "outputs=-o\n");
  CItem* regions = AddCod("peaks.cod");
  // Added out of name order: the list sorts them.
  CItem* zeta = AddSignal("zeta.bar");
  // Chosen as {zeta, alpha}, yet the argument file lists Alpha.bar before zeta.bar, the order of
  // the list; unchosen.bar never appears in it.
  CItem* alpha = AddSignal("Alpha.bar");
  AddSignal("unchosen.bar");
  const std::string output = scratch.Folder("out dir") + "max.txt";
  EXPECT_EQ(Run(cmd::RetrieveSignal, [&](Form& form) {
              EXPECT_EQ(form["Regions"].item, nullptr) << "no current item";
              form["Regions"].item = regions;
              form["OutputFile"].text = output;
              form["Signals"].selection = {zeta, alpha};
            }),
            std::nullopt);

  // The argument file is named after the output plus the tool name and ".arg", next to the output.
  const std::string argumentFile = output + ".array_region_signal.arg";
  // Each signal is written as a ">" name line followed by Filters and Data Path lines, and every
  // line ends in "\n\r".
  EXPECT_EQ(ReadFile(argumentFile), ">Alpha.bar\n\r[Filters]=0\n\r[Data Path]=" + alpha->filePath +
                                        "\n\r>zeta.bar\n\r[Filters]=0\n\r[Data Path]=" +
                                        zeta->filePath + "\n\r");
  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 1u);
  // The recorded folder lacks the trailing "/" that work has.
  EXPECT_EQ(calls[0].folder + "/", work) << "no working folder of its own";
  // The output path holds a blank, and the argument file's path with it.
  EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"-i", regions->filePath, "-o", output,
                                                          "-d", argumentFile}));
  // Both paths hold the blank of "out dir", so each is quoted in the log.
  EXPECT_NE(ReadFile(work + "commands.log").find("-o \"" + output + "\" -d \"" + argumentFile + "\""),
            std::string::npos);
  EXPECT_EQ(TableNames(), (std::vector<std::string>{"max.txt"}));
  ASSERT_EQ(platform.tables.size(), 1u);
  EXPECT_EQ(platform.tables[0].path, output);
  EXPECT_EQ(platform.tables[0].kind, TableKind::TXT);
  EXPECT_EQ(platform.refreshes, 1);
}

// exit=3 fails the only call: no table is added or opened, yet the command still refreshes once.
TEST_F(TilingSignal, RegionSignalFailureAddsNothingButRefreshes) {
  InstallTool("array_region_signal", "exit=3\n");
  CItem* signal = AddSignal("s.bar");
  EXPECT_EQ(Run(cmd::RetrieveSignal, [&](Form& form) {
              // Number 1 with a text path is the way this form names a region file from outside
              // the project.
              form["Regions"].number = 1;
              form["Regions"].text = "/x/r.cod";
              form["OutputFile"].text = work + "max.txt";
              form["Signals"].selection = {signal};
            }),
            std::nullopt);
  EXPECT_EQ(ToolCalls().size(), 1u);
  EXPECT_TRUE(project.TextTables().empty());
  EXPECT_TRUE(platform.tables.empty());
  EXPECT_EQ(platform.refreshes, 1);
}

// Each case fills one more field than the case before it, so each message shows which check comes
// next: signals first, then the regions, the output, the selection, and last whether the output
// can be opened.
TEST_F(TilingSignal, RegionSignalChecksInOrder) {
  InstallTool("array_region_signal");
  struct Case {
    bool withSignals;
    std::function<void(Form&)> fill;
    std::string message;
  };
  CItem* regions = AddCod("peaks.cod");
  const std::string output = work + "max.txt";
  const std::string unwritable = work + "no such folder/max.txt";
  const std::vector<Case> cases = {
      {false, [&](Form& f) { f["Regions"].item = regions; },
       "No BAR files available! Please load some signal BAR files using \"File > Load Data\" "
       "before using this function."},
      {true, [](Form&) {}, "Please specify an input file!"},
      {true, [](Form& f) { f["Regions"].number = 1; }, "Please specify an input file!"},
      {true, [&](Form& f) { f["Regions"].item = regions; }, "Please specify an output file!"},
      {true,
       [&](Form& f) {
         f["Regions"].item = regions;
         f["OutputFile"].text = output;
       },
       "Please select at least one motif!"},
      {true,
       [&](Form& f) {
         f["Regions"].item = regions;
         f["OutputFile"].text = unwritable;
         // Selects every candidate, so only the folder that does not exist can fail the check.
         f["Signals"].selection = f["Signals"].candidates;
       },
       "Cannot open the output motif file!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The first case runs with no signals at all; one signal is added before the second case and
    // then kept.
    if (c.withSignals && project.AllBarSignals().empty()) AddSignal("s.bar");
    EXPECT_EQ(Run(cmd::RetrieveSignal, c.fill), c.message);
  }
  EXPECT_TRUE(ToolCalls().empty());
  // Even the last case, which gets past the form checks, stops before the argument file is
  // written.
  EXPECT_FALSE(std::filesystem::exists(output + ".array_region_signal.arg"));
}

// The tool is expected to write p1.kvs describing the imported dataset, so this project file and
// its bar file are written up front for the merge to find.
TEST_F(TilingSignal, TxtImportSortsFirstUnlessToldAndMergesTheProjectTheToolWrote) {
  InstallTool("tsvsort");
  InstallTool("array_txt2signal");
  CItem* table = AddTable("probes.txt");
  const std::string folder = scratch.Folder("my data");
  const std::string projectPath = folder + "p1.kvs";
  scratch.Write("my data/p1.kvs",
                "[item1]\ntype=bartilingexp\nitem_name=imported\nbar_folder=" + folder +
                    "\nlib_num=1\nsample_num=1\nbar_file_1_1=probes.bar\n");
  scratch.Write("my data/probes.bar", "bar");
  struct Case {
    bool sort;
    std::vector<std::string> tools;  // in the order they ran
    std::string converted;
  };
  const std::vector<Case> cases = {{true, {"tsvsort", "array_txt2signal"}, table->filePath + ".sort"},
                                   {false, {"array_txt2signal"}, table->filePath}};
  // ToolCalls keeps every call across runs, so seen marks where the current run's calls begin.
  std::size_t seen = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sort);
    project.setModified(false);
    EXPECT_EQ(Run(cmd::ImportTxt, [&](Form& form) {
                EXPECT_EQ(form["Sort"].number, 1) << "checked by default";
                form["Source"].item = table;
                form["ProjectFile"].text = projectPath;
                form["Sort"].number = c.sort ? 1 : 0;
              }),
              std::nullopt);
    const auto calls = ToolCalls();
    // A sorted run makes two calls, tsvsort and then array_txt2signal; an unsorted run makes one.
    ASSERT_EQ(calls.size(), seen + c.tools.size());
    if (c.sort) {
      // tsvsort reads the table and writes a ".sort" copy beside it, which the import then reads.
      EXPECT_EQ(calls[seen].arguments,
                (std::vector<std::string>{table->filePath, table->filePath + ".sort"}));
      EXPECT_EQ(calls[seen].folder + "/", work);
    }
    const auto& import = calls.back();
    EXPECT_EQ(import.tool, "array_txt2signal");
    EXPECT_EQ(import.arguments,
              (std::vector<std::string>{"-i", c.converted, "-d", folder, "-o", "p1.kvs"}));
    seen = calls.size();
    EXPECT_TRUE(project.isModified());
  }
  // The same p1.kvs is merged on both runs, but its dataset joins only once.
  ASSERT_EQ(project.BarDatasets().size(), 1u) << "merged once, the second merge finds it present";
  EXPECT_EQ(project.BarDatasets()[0]->name, "imported");
  // Logged in the project's folder; the folder and the file name each
  // quoted once.
  EXPECT_NE(ReadFile(folder + "commands.log").find("-d \"" + folder + "\" -o p1.kvs"),
            std::string::npos);
}

TEST_F(TilingSignal, TxtImportStopsWhenTheSortFails) {
  InstallTool("tsvsort", "exit=1\n");
  InstallTool("array_txt2signal");
  // Number 1 with a text path names a text file from outside the project.
  EXPECT_EQ(Run(cmd::ImportTxt, [&](Form& form) {
              form["Source"].number = 1;
              form["Source"].text = work + "in.txt";
              form["ProjectFile"].text = work + "p.kvs";
            }),
            std::nullopt);
  // The failed sort stops the command before array_txt2signal is called.
  ASSERT_EQ(ToolCalls().size(), 1u);
  EXPECT_EQ(ToolCalls()[0].tool, "tsvsort");
  EXPECT_EQ(platform.messages.back(), "Error: cannot sort the input file!");
  EXPECT_TRUE(project.BarDatasets().empty());
  EXPECT_TRUE(project.isModified());
  EXPECT_EQ(platform.refreshes, 1);
}

TEST_F(TilingSignal, QuantileTxtPassesTheNumbersAndAddsTheOutput) {
  InstallTool("array_qnorm", "outputs=-o\n");
  CItem* table = AddTable("raw.txt");
  struct Case {
    std::function<void(Form&)> fill;
    std::vector<std::string> numbers;  // after -c, -l, -u, -t
  };
  const std::vector<Case> cases = {
      {[](Form&) {}, {"2", "-1000000.000000", "1000000.000000", "0"}},
      {[](Form& f) {
         f["SkipColumns"].number = 3;
         f["LowerBound"].real = 0.5;
         f["UpperBound"].real = 16;
         f["Log2"].number = 1;
       },
       {"3", "0.500000", "16.000000", "1"}},
  };
  const std::string output = scratch.Folder("out dir") + "norm.txt";
  for (const auto& c : cases) {
    EXPECT_EQ(Run(cmd::QuantileTxt, [&](Form& form) {
                form["Input"].item = table;
                form["OutputFile"].text = output;
                c.fill(form);
              }),
              std::nullopt);
    const auto arguments = ToolCalls().back().arguments;
    EXPECT_EQ(arguments, (std::vector<std::string>{"-i", table->filePath, "-o", output, "-c",
                                                   c.numbers[0], "-l", c.numbers[1], "-u",
                                                   c.numbers[2], "-t", c.numbers[3]}));
  }
  // Both runs write to the same output, yet norm.txt appears only once after the source table.
  EXPECT_EQ(TableNames(), (std::vector<std::string>{"raw.txt", "norm.txt"}));
  EXPECT_TRUE(platform.tables.empty()) << "the output is added, not opened";
}

TEST_F(TilingSignal, TxtDialogsCheckInOrder) {
  InstallTool("tsvsort");
  InstallTool("array_txt2signal");
  InstallTool("array_qnorm");
  CItem* table = AddTable("raw.txt");
  project.setModified(false);
  struct Case {
    int id;
    std::function<void(Form&)> fill;
    std::string message;
  };
  // external picks the outside-file option but leaves its text empty, so the input check still
  // fails; chosen picks the project's table, so the checks move on to the output.
  const auto external = [](const char* key) { return [key](Form& f) { f[key].number = 1; }; };
  const auto chosen = [&](const char* key) { return [key, table](Form& f) { f[key].item = table; }; };
  const std::vector<Case> cases = {
      {cmd::ImportTxt, [](Form&) {}, "Please specify a collection of genomic regions!"},
      {cmd::ImportTxt, external("Source"), "Please specify a collection of genomic regions!"},
      {cmd::ImportTxt, chosen("Source"), "Please specify an output file!"},
      {cmd::QuantileTxt, [](Form&) {}, "Please specify an input file!"},
      {cmd::QuantileTxt, external("Input"), "Please specify an input file!"},
      {cmd::QuantileTxt, chosen("Input"), "Please specify an output file!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Run(c.id, c.fill), c.message);
  }
  EXPECT_TRUE(ToolCalls().empty());
  // None of the six refused forms calls a tool or marks the project modified.
  EXPECT_FALSE(project.isModified()) << "a refused dialog changes nothing";
}

}  // namespace
}  // namespace korvan
