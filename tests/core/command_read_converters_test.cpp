// eland_result -> ALN, ILLUMINA -> ALN and SAM -> ALN.

#include <filesystem>

#include "command_fixture.h"
#include "commands/command_ids.h"
#include "runner/run_command.h"
#include "commands/form_values.h"

namespace korvan {
namespace {

using testing::ReadFile;

// Tests the three read-conversion commands (ELAND, ILLUMINA and SAM to ALN) by running them
// through the command runner against fake tools, then checking the argument list each fake tool
// recorded, the commands.log line, the stored settings and what reached the platform. SetUp
// installs all three tools with one shared fake-tool configuration and makes an output folder and
// an input file, both with blanks in their paths. RunPaths fills both path boxes before a test's
// own edits, so every test starts from a complete form. OnlyCall and Log read back what one run
// left behind. The tests cover registration, declared boxes and defaults, argument order, the
// Mismatches range check, stored settings, empty paths and a failing tool.
class ReadConverters : public testing::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // Every tool is installed up front, so each test may run any of the three commands.
    for (const char* tool : {"readconv_eland", "readconv_illumina", "readconv_sam"}) {
      InstallTool(tool);
    }
    // Shared configuration for all fake tools; AFailingToolIsReportedByTheRunnerOnly overwrites it
    // with an exit code and a stdout text.
    testing::WriteFakeToolConf(tools, "outputs=-o\n");
    // The blank in "out dir" lets the log checks see whether paths are quoted.
    outDir = scratch.Folder("out dir");
    // The input lives under the work folder, and its file name also holds a blank.
    input = scratch.Write("work dir/s_1 eland_result.txt", "reads\n");
  }

  // Returns the runner's refusal text, or std::nullopt when the checks pass and the tool is run.
  std::optional<std::string> RunPaths(int id, const std::function<void(Form&)>& more = {}) {
    return Run(id, [&](Form& f) {
      f["InputPath"].text = input;
      f["OutputPath"].text = outDir + "reads.aln";
      // The paths are set before the caller's callback runs, so a test can still override them;
      // the default empty function adds nothing.
      if (more) more(f);
    });
  }

  // A count other than one fails the test, but an empty list yields a default call instead of
  // reading past the end.
  testing::FakeToolCall OnlyCall() {
    const auto calls = ToolCalls();
    EXPECT_EQ(calls.size(), 1u);
    return calls.empty() ? testing::FakeToolCall{} : calls[0];
  }

  // folder must end with a separator, because the log name is appended directly.
  std::string Log(const std::string& folder) { return ReadFile(folder + "commands.log"); }

  std::string outDir, input;
};

// Each row gives id, menu text, caption, command-line name and settings section; ILLUMINA's empty
// section matches its empty settings list below. Looking a command up by its command-line name
// must give back the same id.
TEST_F(ReadConverters, AreRegisteredUnderTheirMenuTextsAndCaptions) {
  using Row = std::tuple<int, std::string, std::string, std::string, std::string>;
  const std::vector<Row> expected =
      {{cmd::ElandToAln, "eland_result -> ALN", "File Conversion (ELAND -> ALN)", "eland-result-aln",
        "Eland2AlnDlg"},
       {cmd::IlluminaToAln, "ILLUMINA -> ALN", "File Conversion (ILLUMINA -> ALN)", "illumina-aln",
        ""},
       {cmd::SamToAln, "SAM -> ALN", "File Conversion (SAM -> ALN)", "sam-aln", "Sam2AlnDlg"}};
  for (const auto& [id, menu, caption, cli, section] : expected) {
    auto command = CreateCommand(id);
    ASSERT_NE(command, nullptr) << menu;
    EXPECT_EQ(command->menuText(), menu);
    EXPECT_EQ(command->caption(), caption);
    EXPECT_EQ(command->settingsSection(), section);
    ASSERT_NE(CreateCommand(cli), nullptr) << cli;
    EXPECT_EQ(CreateCommand(cli)->id(), id);
  }
}

// ELAND defaults: Shift 0, RevReadOffset on, Append off, Mismatches 1 within 0..2. ILLUMINA
// declares Shift 12 and no Mismatches box, while SAM declares only its two path boxes.
TEST_F(ReadConverters, ElandDeclaresItsBoxesAndDefaults) {
  const Form form = CreateCommand(cmd::ElandToAln)->DeclareForm();
  EXPECT_EQ(form["InputPath"].group, "1. Input");
  EXPECT_EQ(form["InputPath"].picker.filter, "All Files (*.*)|*.*||");
  EXPECT_TRUE(form["InputPath"].picker.mustExist);
  EXPECT_EQ(form["OutputPath"].group, "2. Output");
  EXPECT_EQ(form["OutputPath"].picker.filter, "All Files (*.*)|*.*||");
  EXPECT_EQ(form["OutputPath"].picker.noOverwritePromptWhenChecked, "Append")
      << "no overwrite question while appending";
  EXPECT_EQ(form["Shift"].label, "Shift Start = ");
  EXPECT_EQ(form["Shift"].number, 0);
  EXPECT_EQ(form["Shift"].group, "3. Optional");
  EXPECT_EQ(form["RevReadOffset"].label, "Add read length to reverse reads");
  EXPECT_EQ(form["RevReadOffset"].number, 1);
  EXPECT_EQ(form["Append"].label, "Append to existing file");
  EXPECT_EQ(form["Append"].number, 0);
  EXPECT_EQ(form["Mismatches"].label, "Mismatches allowed (multi only) 0,1 or 2");
  EXPECT_EQ(form["Mismatches"].number, 1);
  EXPECT_EQ(form["Mismatches"].minimum, 0);
  EXPECT_EQ(form["Mismatches"].maximum, 2);

  const Form illumina = CreateCommand(cmd::IlluminaToAln)->DeclareForm();
  EXPECT_EQ(illumina["Shift"].number, 12);
  EXPECT_EQ(illumina.Find("Mismatches"), nullptr);
  EXPECT_TRUE(illumina.settings.empty());
  const Form sam = CreateCommand(cmd::SamToAln)->DeclareForm();
  EXPECT_EQ(sam.fields.size(), 2u);
}

// With the defaults the tail is "-s 0 -r": -r comes from RevReadOffset=1, and -a is missing
// because Append=0.
TEST_F(ReadConverters, ElandWithItsDefaultsAddsTheReadLengthSwitchOnly) {
  ASSERT_EQ(RunPaths(cmd::ElandToAln), std::nullopt);
  const auto call = OnlyCall();
  EXPECT_EQ(call.argv0, tools + "readconv_eland");
  // The tool's folder is the work folder, yet commands.log is written into the output's folder.
  EXPECT_EQ(call.folder + "/", work) << "the tool runs in the current folder";
  EXPECT_TRUE(std::filesystem::exists(outDir + "commands.log"))
      << "the output's folder is the working folder";
  EXPECT_EQ(call.arguments, (std::vector<std::string>{"-m", "1", "-i", input, "-o",
                                                      outDir + "reads.aln", "-s", "0", "-r"}));
  // The tool path, with its blank, and both paths are quoted by QuotePath.
  EXPECT_NE(Log(outDir).find(" >> \"" + tools + "readconv_eland\" -m 1 -i \"" + input + "\" -o \"" +
                             outDir + "reads.aln\" -s 0 -r\n"),
            std::string::npos)
      << Log(outDir);
  // A conversion adds no project item and opens no table, but it still refreshes the platform
  // once.
  EXPECT_TRUE(project.RegionsCOD().empty() && project.TextTables().empty());
  EXPECT_TRUE(platform.tables.empty());
  EXPECT_EQ(platform.refreshes, 1);
}

// Shift 36 and Mismatches 2 are fixed, so only the tail varies; when both flags are on, -a always
// comes before -r.
TEST_F(ReadConverters, ElandAppendsMinusAThenMinusR) {
  const struct {
    int append, readLength;
    std::vector<std::string> tail;
  } cases[] = {
      {1, 1, {"-s", "36", "-a", "-r"}},
      {1, 0, {"-s", "36", "-a"}},
      {0, 1, {"-s", "36", "-r"}},
      {0, 0, {"-s", "36"}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(RunPaths(cmd::ElandToAln,
                       [&](Form& f) {
                         f["Append"].number = c.append;
                         f["RevReadOffset"].number = c.readLength;
                         f["Shift"].number = 36;
                         f["Mismatches"].number = 2;
                       }),
              std::nullopt);
  }
  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 4u);
  // Calls are recorded in run order, so calls[i] belongs to cases[i]. Positions 0-1 hold "-m N"
  // and 2-5 hold "-i in -o out", and the tail starts at position 6; for {1, 0} that tail is "-s 36
  // -a".
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& arguments = calls[i].arguments;
    EXPECT_EQ(std::vector<std::string>(arguments.begin(), arguments.begin() + 2),
              (std::vector<std::string>{"-m", "2"}));
    EXPECT_EQ(std::vector<std::string>(arguments.begin() + 6, arguments.end()), cases[i].tail) << i;
  }
}

TEST_F(ReadConverters, ElandRefusesMismatchesOutsideZeroToTwo) {
  // Binding the settings to a file makes anything stored visible to ReadFile.
  project.settings().Bind(scratch.path() + "p.kvs.dd");
  // 3 and -1 sit just outside the range on each side; 10 is far outside it.
  for (int bad : {3, -1, 10}) {
    EXPECT_EQ(RunPaths(cmd::ElandToAln, [&](Form& f) { f["Mismatches"].number = bad; }),
              "Please enter an integer between 0 and 2.")
        << bad;
  }
  EXPECT_TRUE(ToolCalls().empty());
  EXPECT_EQ(ReadFile(scratch.path() + "p.kvs.dd"), "") << "a refused OK stores nothing";

  // korvan-cli refuses the value as it sets it.
  Form form = CreateCommand(cmd::ElandToAln)->DeclareForm();
  // When set from text, the same refusal is prefixed with the box name.
  EXPECT_EQ(SetFieldFromText(form["Mismatches"], "3"),
            "Mismatches: Please enter an integer between 0 and 2.");
  EXPECT_EQ(SetFieldFromText(form["Mismatches"], "0"), std::nullopt);

  // Both ends of the range are accepted, and each run calls the tool once.
  for (int good : {0, 2}) {
    EXPECT_EQ(RunPaths(cmd::ElandToAln, [&](Form& f) { f["Mismatches"].number = good; }),
              std::nullopt);
  }
  EXPECT_EQ(ToolCalls().size(), 2u);
}

// A passing run stores all six values under [Eland2AlnDlg], with the path keys suffixed "0".
TEST_F(ReadConverters, ElandKeepsItsSixSettings) {
  project.settings().Bind(scratch.path() + "p.kvs.dd");
  ASSERT_EQ(RunPaths(cmd::ElandToAln,
                     [](Form& f) {
                       f["Append"].number = 1;
                       f["Shift"].number = 18;
                       f["Mismatches"].number = 0;
                       f["RevReadOffset"].number = 0;
                     }),
            std::nullopt);
  EXPECT_EQ(ReadFile(scratch.path() + "p.kvs.dd"),
            "[Eland2AlnDlg]\nAppend=1\nInputPath0=" + input + "\nOutputPath0=" + outDir +
                "reads.aln\nShift=18\nMismatches=0\nRevReadOffset=0\n");
  // The next run's form must come back with the stored values.
  Run(cmd::ElandToAln, [&](Form& f) {
    EXPECT_EQ(f["Append"].number, 1);
    EXPECT_EQ(f["InputPath"].text, input);
    EXPECT_EQ(f["OutputPath"].text, outDir + "reads.aln");
    EXPECT_EQ(f["Shift"].number, 18);
    EXPECT_EQ(f["Mismatches"].number, 0);
    EXPECT_EQ(f["RevReadOffset"].number, 0);
    f["Mismatches"].number = 7;  // leave without running
  });
}

// ILLUMINA passes only -i, -o and -s, with no -m or -r; its default shift is 12, and a changed
// shift becomes the last argument.
TEST_F(ReadConverters, IlluminaPassesItsShift) {
  ASSERT_EQ(RunPaths(cmd::IlluminaToAln), std::nullopt);
  ASSERT_EQ(RunPaths(cmd::IlluminaToAln, [](Form& f) { f["Shift"].number = 25; }), std::nullopt);
  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].argv0, tools + "readconv_illumina");
  EXPECT_EQ(calls[0].folder + "/", work);
  EXPECT_EQ(calls[0].arguments,
            (std::vector<std::string>{"-i", input, "-o", outDir + "reads.aln", "-s", "12"}));
  EXPECT_EQ(calls[1].arguments.back(), "25");
  EXPECT_NE(Log(outDir).find(" >> \"" + tools + "readconv_illumina\" -i \"" + input + "\" -o \"" +
                             outDir + "reads.aln\" -s 12\n"),
            std::string::npos);
}

// SAM passes only the two paths, and it stores and restores just those two keys under
// [Sam2AlnDlg].
TEST_F(ReadConverters, SamPassesBothPathsAndKeepsThem) {
  project.settings().Bind(scratch.path() + "p.kvs.dd");
  ASSERT_EQ(RunPaths(cmd::SamToAln), std::nullopt);
  const auto call = OnlyCall();
  EXPECT_EQ(call.argv0, tools + "readconv_sam");
  EXPECT_EQ(call.folder + "/", work);
  EXPECT_TRUE(std::filesystem::exists(outDir + "commands.log"));
  EXPECT_EQ(call.arguments, (std::vector<std::string>{"-i", input, "-o", outDir + "reads.aln"}));
  EXPECT_EQ(ReadFile(scratch.path() + "p.kvs.dd"),
            "[Sam2AlnDlg]\nInputPath0=" + input + "\nOutputPath0=" + outDir + "reads.aln\n");
  Run(cmd::SamToAln, [&](Form& f) {
    EXPECT_EQ(f["InputPath"].text, input);
    EXPECT_EQ(f["OutputPath"].text, outDir + "reads.aln");
  });
}

// Neither command checks for empty paths. The recorded argument lists drop the empty words and
// keep their switches, while the log shows the gaps, as in "-i  -o ".
TEST_F(ReadConverters, IlluminaAndSamAcceptEmptyPaths) {
  EXPECT_EQ(Run(cmd::IlluminaToAln), std::nullopt);
  EXPECT_EQ(Run(cmd::SamToAln), std::nullopt);
  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"-i", "-o", "-s", "12"}));
  EXPECT_EQ(calls[0].folder + "/", work);
  // With no output folder, the log goes to the current folder.
  EXPECT_TRUE(std::filesystem::exists(work + "commands.log"))
      << "no output folder: the current one";
  EXPECT_EQ(calls[1].arguments, (std::vector<std::string>{"-i", "-o"}));
  EXPECT_NE(Log(work).find("readconv_sam\" -i  -o \n"), std::string::npos) << Log(work);
  EXPECT_TRUE(platform.messages.empty());
}

// A non-zero exit is not a refusal: Run still returns std::nullopt. The runner reports the failure
// text followed by the tool's stdout as one platform error, and the refresh still happens.
TEST_F(ReadConverters, AFailingToolIsReportedByTheRunnerOnly) {
  testing::WriteFakeToolConf(tools, "exit=1\nstdout=no reads\n");
  EXPECT_EQ(RunPaths(cmd::SamToAln), std::nullopt);
  EXPECT_EQ(platform.errors, std::vector<std::string>{CommandFailedText(1, "readconv_sam") +
                                                      "\nno reads\n"});
  EXPECT_EQ(platform.refreshes, 1);
}

}  // namespace
}  // namespace korvan
