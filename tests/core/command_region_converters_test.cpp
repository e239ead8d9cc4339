// BAR -> TXT, BED -> COD, COD -> BED and FASTA soft mask -> hard mask.

#include <filesystem>

#include "command_fixture.h"
#include "commands/command_ids.h"
#include "region_command_cases.h"

namespace korvan {
namespace {

using testing::FormCase;
using testing::ReadFile;

// Tests four commands that each convert one project item, or a typed external file, through a fake
// tool: BAR to TXT, BED to COD, COD to BED, and soft- to hard-masked FASTA. The kConverters table
// drives the shared tests; each row pairs a command with its tool, the project list its input
// comes from, an input name and the output name the form is expected to propose. AddInput writes a
// file under the work folder, registers it as a project item and finds it again through ItemsOf.
// RunOn makes an item current, runs the command and returns the single tool call. The
// BedToCodSettings fixture adds a bound settings file for the four keys stored under
// [FileBed2Cod].
struct Converter {
  int id;
  const char* tool;
  TypeCode itemType;  // of the project list
  // Used both as the project item's name and as the file name under the work folder.
  const char* inputName;
  const char* derivedName;  // default output for the input
};

// The derived names show the rule being checked: "a.bar" gains ".txt", "peaks.bed" becomes
// "peaks.cod", "peaks.v1.cod" changes only its last extension to "peaks.v1.bed", and "chr1.fa"
// becomes "chr1.N.fa".
const Converter kConverters[] = {
    {cmd::BarToTxt, "signal_bin2txt", types::BAR, "a.bar", "a.bar.txt"},
    {cmd::BedToCod, "regconv_frombed", types::BED, "peaks.bed", "peaks.cod"},
    {cmd::CodToBed, "regconv_tobed", types::COD, "peaks.v1.cod", "peaks.v1.bed"},
    {cmd::FastaSoftToHardMask, "fa_hardmask", types::FASTA, "chr1.fa", "chr1.N.fa"},
};

class RegionConverters : public testing::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    for (const Converter& c : kConverters) InstallTool(c.tool);
    testing::WriteFakeToolConf(tools, "outputs=-o\n");
    outDir = scratch.Folder("out dir");
  }

  // The item is looked up by name because the result of AddOutputItem is not used. With duplicate
  // names the last match wins, and nullptr comes back if no item matches.
  CItem* AddInput(TypeCode type, const std::string& name) {
    const std::string path = scratch.Write("work dir/" + name, "data\n");
    project.AddOutputItem(type, 1, name, path);
    CItem* added = nullptr;
    for (CItem* item : ItemsOf(type)) {
      if (item->name == name) added = item;
    }
    return added;
  }

  // Any type other than BAR, BED, COD or TXT reads the FASTA list, so FASTA is handled by the
  // default branch.
  std::vector<CItem*> ItemsOf(TypeCode type) {
    switch (type) {
      case types::BAR: return project.AllBarSignals();
      case types::BED: return project.RegionsBED();
      case types::COD: return project.RegionsCOD();
      case types::TXT: return project.TextTables();
      default: return project.FastaSequences();
    }
  }

  // Makes the item current, runs with the output given, and returns the
  // tool's only call.
  testing::FakeToolCall RunOn(int id, CItem* item, const std::string& output) {
    // Making the item current is what preselects it in the form, which the callback checks.
    project.SetCurrentItem(item);
    EXPECT_EQ(Run(id,
                  [&](Form& form) {
                    EXPECT_EQ(form["Input"].item, item) << "the current item is preselected";
                    form["OutFile"].text = output;
                  }),
              std::nullopt);
    // When the count is wrong, an empty call is returned so the caller never indexes an empty
    // list.
    const auto calls = ToolCalls();
    EXPECT_EQ(calls.size(), 1u);
    return calls.empty() ? testing::FakeToolCall{} : calls[0];
  }

  std::string outDir;
};

// BedToCod is the only one of the four with a settings section; none of them checks genomes before
// running. BED -> COD and COD -> BED use their menu texts as captions.
TEST_F(RegionConverters, AreRegisteredUnderTheirMenuTextsAndCaptions) {
  const std::vector<std::tuple<int, std::string, std::string, std::string>> expected = {
      {cmd::BarToTxt, "BAR -> TXT", "File Conversion (BAR -> TXT)", "bar-txt"},
      {cmd::BedToCod, "BED -> COD", "BED -> COD", "bed-cod"},
      {cmd::CodToBed, "COD -> BED", "COD -> BED", "cod-bed"},
      {cmd::FastaSoftToHardMask, "FASTA Soft Mask (a,c,g,t) -> Hard Mask (N)",
       "Convert soft-masked FASTA file to hard-masked", "fasta-soft-mask-a-c-g-t-hard-mask-n"},
  };
  for (const auto& [id, menu, caption, cli] : expected) {
    auto command = CreateCommand(id);
    ASSERT_NE(command, nullptr) << menu;
    EXPECT_EQ(command->menuText(), menu);
    EXPECT_EQ(command->caption(), caption);
    EXPECT_FALSE(command->checksGenomesFirst());
    ASSERT_NE(CreateCommand(cli), nullptr) << cli;
    EXPECT_EQ(CreateCommand(cli)->id(), id);
    EXPECT_EQ(command->settingsSection(), id == cmd::BedToCod ? "FileBed2Cod" : "");
  }
}

// Each Input box is bound to one project list and offers the project list or external files. The
// output pickers set a filter and a default extension, and COD files on either side use
// FileFilterOf(types::COD).
TEST_F(RegionConverters, DeclareTheirListsAndPickers) {
  const auto form = [](int id) { return CreateCommand(id)->DeclareForm(); };
  const Form bar = form(cmd::BarToTxt);
  EXPECT_EQ(bar["Input"].query, &CKorvanProject::AllBarSignals);
  EXPECT_EQ(bar["Input"].group, "1. Input");
  EXPECT_EQ(bar["Input"].options,
            (std::vector<std::string>{"From the current project", "Or, from external files"}));
  EXPECT_EQ(bar["Input"].picker.filter, "BAR file (*.bar)|*.bar|All Files (*.*)|*.*||");
  EXPECT_TRUE(bar["Input"].picker.mustExist);
  EXPECT_EQ(bar["OutFile"].group, "2. Output");
  EXPECT_EQ(bar["OutFile"].picker.filter, "TXT file (*.txt)|*.txt|All Files (*.*)|*.*||");
  EXPECT_EQ(bar["OutFile"].picker.defaultExt, "txt");

  const Form bed = form(cmd::BedToCod);
  EXPECT_EQ(bed["Input"].query, &CKorvanProject::RegionsBED);
  EXPECT_EQ(bed["Input"].picker.filter, "BED file (*.bed)|*.bed|All Files (*.*)|*.*||");
  EXPECT_EQ(bed["OutFile"].picker.filter, FileFilterOf(types::COD));
  EXPECT_EQ(bed["OutFile"].picker.defaultExt, "cod");

  const Form cod = form(cmd::CodToBed);
  EXPECT_EQ(cod["Input"].query, &CKorvanProject::RegionsCOD);
  EXPECT_EQ(cod["Input"].picker.filter, FileFilterOf(types::COD));
  EXPECT_TRUE(cod["Input"].picker.mustExist);
  EXPECT_EQ(cod["OutFile"].picker.filter, "BED file (*.bed)|*.bed|All Files (*.*)|*.*||");
  EXPECT_EQ(cod["OutFile"].picker.defaultExt, "bed");

  const Form fasta = form(cmd::FastaSoftToHardMask);
  EXPECT_EQ(fasta["Input"].query, &CKorvanProject::FastaSequences);
  EXPECT_EQ(fasta["Input"].picker.filter, "FASTA file (*.fa)|*.fa|All Files (*.*)|*.*||");
  EXPECT_EQ(fasta["OutFile"].picker.filter, "FASTA file (*.fa)|*.fa|All Files (*.*)|*.*||");
  EXPECT_EQ(fasta["OutFile"].picker.defaultExt, "fa");
}

// With a current item, OutFile is proposed as the work folder plus the derived name; with none,
// OutFile stays empty. Clearing the item makes the run refuse, so no tool is called.
TEST_F(RegionConverters, ProposeAnOutputDerivedFromThePreselectedItem) {
  for (const Converter& c : kConverters) {
    CItem* item = AddInput(c.itemType, c.inputName);
    project.SetCurrentItem(item);
    Run(c.id, [&](Form& form) {
      EXPECT_EQ(form["Input"].item, item);
      EXPECT_EQ(form["OutFile"].text, work + c.derivedName) << c.tool;
      form["Input"].item = nullptr;  // cancel by a failing check
    });
    project.SetCurrentItem(nullptr);
    Run(c.id, [&](Form& form) {
      EXPECT_EQ(form["OutFile"].text, "") << c.tool << ": nothing preselected, nothing proposed";
      form["Input"].item = nullptr;
    });
  }
  EXPECT_TRUE(ToolCalls().empty());
}

// The input is checked before the output. Choosing the external option without typing a path
// counts as no input, and a typed path or a chosen item with an empty OutFile reaches the output
// check.
TEST_F(RegionConverters, CheckInputThenOutput) {
  const char* noInput = "Please specify an input file!";
  for (const Converter& c : kConverters) {
    CItem* item = AddInput(c.itemType, c.inputName);
    const std::vector<FormCase> cases = {
        {[](Form& f) { f["Input"].item = nullptr; }, noInput},
        {[](Form& f) { f["Input"].number = 1; }, noInput},
        {[&](Form& f) {
           f["Input"].number = 1;
           f["Input"].text = work + "x";
           f["OutFile"].text = "";
         },
         "Please specify an output file!"},
        {[&](Form& f) {
           f["Input"].item = item;
           f["OutFile"].text = "";
         },
         "Please specify an output file!"},
    };
    // Each case runs against a fresh form, so the fills do not add up.
    for (const auto& k : cases) EXPECT_EQ(Run(c.id, k.fill), k.message) << c.tool;
  }
  EXPECT_TRUE(ToolCalls().empty());
  EXPECT_TRUE(platform.tables.empty());
}

// The output path holds blanks. The tool runs in the work folder, while commands.log goes to the
// output's folder. The new COD item is marked removable and is opened as a COD table, not through
// the shell.
TEST_F(RegionConverters, BedToCodRunsInTheOutputFolderAndAddsAndOpensTheRegions) {
  CItem* bed = AddInput(types::BED, "my peaks.bed");
  const std::string output = outDir + "my peaks.cod";
  const auto call = RunOn(cmd::BedToCod, bed, output);
  EXPECT_EQ(call.argv0, tools + "regconv_frombed");
  EXPECT_EQ(call.folder + "/", work) << "the tool runs in the current folder";
  EXPECT_TRUE(std::filesystem::exists(outDir + "commands.log"))
      << "the output's folder is the working folder";
  EXPECT_EQ(call.arguments, (std::vector<std::string>{"-i", bed->filePath, "-o", output}));
  const std::string log = ReadFile(outDir + "commands.log");
  EXPECT_NE(log.find(" >> \"" + tools + "regconv_frombed\" -i \"" + bed->filePath + "\" -o \"" +
                     output + "\"\n"),
            std::string::npos)
      << log;
  ASSERT_EQ(project.RegionsCOD().size(), 1u);
  EXPECT_EQ(project.RegionsCOD()[0]->removable, 1);
  testing::ExpectAddedAndOpened(project.RegionsCOD(), platform, output, "my peaks.cod",
                                TableKind::COD);
  EXPECT_TRUE(platform.shellOpened.empty());
}

// Quotes appear in the log even when a path holds no blank.
TEST_F(RegionConverters, TheTemplateQuotesPathsWithoutBlanksToo) {
  CItem* cod = AddInput(types::COD, "p.cod");
  const std::string plain = scratch.Folder("plain") + "p.bed";
  RunOn(cmd::CodToBed, cod, plain);
  const std::string log = ReadFile(scratch.path() + "plain/commands.log");
  EXPECT_NE(log.find("\" -i \"" + cod->filePath + "\" -o \"" + plain + "\"\n"), std::string::npos)
      << log;
}

// A path containing a quote and " -x " reaches the tool as a single argument, with no extra -x
// switch split out.
TEST_F(RegionConverters, AQuoteInAPathCannotEndTheTemplatesQuotes) {
  const std::string input = work + "odd\" -x \"name.bed";
  EXPECT_EQ(Run(cmd::BedToCod,
                [&](Form& f) {
                  f["Input"].number = 1;
                  f["Input"].text = input;
                  f["OutFile"].text = outDir + "q.cod";
                }),
            std::nullopt);
  EXPECT_EQ(ToolCalls().at(0).arguments,
            (std::vector<std::string>{"-i", input, "-o", outDir + "q.cod"}));
}

// COD -> BED adds its result to the BED list and opens it as a BED table.
TEST_F(RegionConverters, CodToBedAddsABedItemAndOpensItAsABedTable) {
  CItem* cod = AddInput(types::COD, "peaks.cod");
  const std::string output = outDir + "peaks.bed";
  const auto call = RunOn(cmd::CodToBed, cod, output);
  EXPECT_EQ(call.argv0, tools + "regconv_tobed");
  EXPECT_EQ(call.folder + "/", work);
  EXPECT_TRUE(std::filesystem::exists(outDir + "commands.log"));
  EXPECT_EQ(call.arguments, (std::vector<std::string>{"-i", cod->filePath, "-o", output}));
  testing::ExpectAddedAndOpened(project.RegionsBED(), platform, output, "peaks.bed",
                                TableKind::BED);
  EXPECT_TRUE(platform.shellOpened.empty()) << "no program outside the workbench";
}

// The new FASTA item follows the input in the list, and it is handed to the shell rather than
// opened as a table.
TEST_F(RegionConverters, SoftToHardMaskAddsAFastaItemAndOpensItWithTheShell) {
  CItem* fasta = AddInput(types::FASTA, "chr1.fa");
  const std::string output = outDir + "chr1.N.fa";
  const auto call = RunOn(cmd::FastaSoftToHardMask, fasta, output);
  EXPECT_EQ(call.argv0, tools + "fa_hardmask");
  EXPECT_EQ(call.folder + "/", work);
  EXPECT_TRUE(std::filesystem::exists(outDir + "commands.log"));
  EXPECT_EQ(call.arguments, (std::vector<std::string>{"-i", fasta->filePath, "-o", output}));
  ASSERT_EQ(project.FastaSequences().size(), 2u);
  EXPECT_EQ(project.FastaSequences()[1]->name, "chr1.N.fa");
  EXPECT_EQ(platform.shellOpened, std::vector<std::string>{output});
  EXPECT_TRUE(platform.tables.empty());
}

// The text item is added with the output path as its file, but it is neither shown as a table nor
// opened through the shell.
TEST_F(RegionConverters, BarToTxtAddsATextItemWithoutOpeningIt) {
  CItem* bar = AddInput(types::BAR, "a.bar");
  const std::string output = outDir + "a.bar.txt";
  const auto call = RunOn(cmd::BarToTxt, bar, output);
  EXPECT_EQ(call.argv0, tools + "signal_bin2txt");
  EXPECT_EQ(call.folder + "/", work);
  EXPECT_TRUE(std::filesystem::exists(outDir + "commands.log"));
  EXPECT_EQ(call.arguments, (std::vector<std::string>{"-i", bar->filePath, "-o", output}));
  ASSERT_EQ(project.TextTables().size(), 1u);
  EXPECT_EQ(project.TextTables()[0]->name, "a.bar.txt");
  EXPECT_EQ(project.TextTables()[0]->filePath, output);
  EXPECT_TRUE(platform.tables.empty());
  EXPECT_TRUE(platform.shellOpened.empty());
}

// The blank in the typed path stays inside one argument.
TEST_F(RegionConverters, AnExternalInputIsUsedAsTyped) {
  const std::string input = work + "ext ernal.bed";
  EXPECT_EQ(Run(cmd::BedToCod,
                [&](Form& f) {
                  f["Input"].number = 1;
                  f["Input"].text = input;
                  f["OutFile"].text = outDir + "e.cod";
                }),
            std::nullopt);
  EXPECT_EQ(ToolCalls().at(0).arguments,
            (std::vector<std::string>{"-i", input, "-o", outDir + "e.cod"}));
}

// A tool exiting with code 2 is not a refusal, so all four runs reach their tools. Afterwards the
// lists hold only the four inputs (one BED, one COD, one FASTA, no TXT), nothing is opened, and
// each run refreshes once.
TEST_F(RegionConverters, AFailingToolAddsAndOpensNothing) {
  testing::WriteFakeToolConf(tools, "exit=2\nstdout=cannot convert\n");
  for (const Converter& c : kConverters) {
    CItem* item = AddInput(c.itemType, c.inputName);
    project.SetCurrentItem(item);
    EXPECT_EQ(Run(c.id), std::nullopt);
  }
  EXPECT_EQ(ToolCalls().size(), 4u);
  EXPECT_EQ(project.RegionsCOD().size(), 1u) << "only COD -> BED's input";
  EXPECT_TRUE(project.RegionsBED().size() == 1u && project.TextTables().empty());
  EXPECT_EQ(project.FastaSequences().size(), 1u);
  EXPECT_TRUE(platform.tables.empty());
  EXPECT_TRUE(platform.shellOpened.empty());
  EXPECT_EQ(platform.refreshes, 4);
}

// Binding in SetUp puts the settings file in place before any test runs a command.
class BedToCodSettings : public RegionConverters {
 protected:
  void SetUp() override {
    RegionConverters::SetUp();
    project.settings().Bind(scratch.path() + "p.kvs.dd");
  }
  std::string Settings() { return ReadFile(scratch.path() + "p.kvs.dd"); }
};

// The refused first run leaves the file empty. The passing run stores InputType=0 for the list
// choice, the typed text even though it is unused, the output, and Combo_Input with the selected
// item's name, here "b.bed".
TEST_F(BedToCodSettings, StoresItsFourKeysOnlyAfterAPassingOk) {
  CItem* first = AddInput(types::BED, "b.bed");
  AddInput(types::BED, "a.bed");
  project.SetCurrentItem(first);
  EXPECT_EQ(Run(cmd::BedToCod, [](Form& f) { f["OutFile"].text = ""; }),
            "Please specify an output file!");
  EXPECT_EQ(Settings(), "") << "a refused OK stores nothing";

  EXPECT_EQ(Run(cmd::BedToCod,
                [&](Form& f) {
                  f["Input"].text = work + "unused.bed";
                  f["OutFile"].text = outDir + "chosen.cod";
                }),
            std::nullopt);
  EXPECT_EQ(Settings(), "[FileBed2Cod]\nInputType=0\nInputFile0=" + work +
                            "unused.bed\nOutFile0=" + outDir + "chosen.cod\nCombo_Input=b.bed\n");
}

// The stored Combo_Input selects a even though b is current, and the stored OutFile0 replaces the
// derived "b.cod". The empty OutFile then ends the second run at its check.
TEST_F(BedToCodSettings, TheStoredValuesComeBackAndTheStoredOutputReplacesTheDerivedOne) {
  CItem* b = AddInput(types::BED, "b.bed");
  CItem* a = AddInput(types::BED, "a.bed");
  project.SetCurrentItem(b);
  ASSERT_EQ(Run(cmd::BedToCod,
                [&](Form& f) {
                  f["Input"].item = a;
                  f["OutFile"].text = outDir + "kept.cod";
                }),
            std::nullopt);

  project.SetCurrentItem(b);
  Run(cmd::BedToCod, [&](Form& f) {
    EXPECT_EQ(f["Input"].number, 0);
    EXPECT_EQ(f["Input"].item, a) << "Combo_Input selects the stored name";
    EXPECT_EQ(f["OutFile"].text, outDir + "kept.cod") << "not " << work << "b.cod";
    f["OutFile"].text = "";
  });
}

// InputType=1 brings back the external choice together with its text and no selected item; an
// empty Combo_Input is stored when nothing was selected in the list.
TEST_F(BedToCodSettings, ALoadedExternalSourceOpensTheDialogOnIt) {
  AddInput(types::BED, "a.bed");
  ASSERT_EQ(Run(cmd::BedToCod,
                [&](Form& f) {
                  f["Input"].number = 1;
                  f["Input"].text = work + "ext.bed";
                  f["OutFile"].text = outDir + "ext.cod";
                }),
            std::nullopt);
  EXPECT_EQ(Settings(), "[FileBed2Cod]\nInputType=1\nInputFile0=" + work + "ext.bed\nOutFile0=" +
                            outDir + "ext.cod\nCombo_Input=\n")
      << "an empty list selection stores an empty text";
  Run(cmd::BedToCod, [&](Form& f) {
    EXPECT_EQ(f["Input"].number, 1);
    EXPECT_EQ(f["Input"].text, work + "ext.bed");
    EXPECT_EQ(f["Input"].item, nullptr);
    f["Input"].text = "";
  });
}

TEST_F(BedToCodSettings, AStoredNameThatMatchesNoEntryKeepsThePreselection) {
  // Only a prefix of an entry and another entry's text in another case.
  scratch.Write("p.kvs.dd", "[FileBed2Cod]\nCombo_Input=b.be\n");
  CItem* b = AddInput(types::BED, "b.bed");
  AddInput(types::BED, "B.BED");
  project.SetCurrentItem(b);
  Run(cmd::BedToCod, [&](Form& f) {
    EXPECT_EQ(f["Input"].item, b);
    EXPECT_EQ(f["OutFile"].text, work + "b.cod") << "no stored output, the derived one stays";
    f["Input"].item = nullptr;
  });
}

}  // namespace
}  // namespace korvan
