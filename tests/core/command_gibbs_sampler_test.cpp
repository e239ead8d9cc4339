/*
 * Tests the Gibbs motif sampler command, a two-page dialog (Basics and Advanced). Before running
 * gibbs_discover, it writes a prior pseudo-count file (output.freqp) and an argument file
 * (output.arg), then passes the .arg path as the tool's only argument. Edited builds the expected
 * .arg text from DefaultArguments by text replacement, so each case lists only what changes.
 * RunInSheet confirms with one page shown, while Run goes through every page, and both must report
 * the same failure. The last test shows that the tool's .kvs workspace and the files it names are
 * merged only when all of them exist.
 */
#include <sys/stat.h>

#include "command_fixture.h"
#include "commands/command_ids.h"
#include "commands/output_check.h"
#include "runner/run_command.h"
#include "text/text.h"

namespace korvan {
namespace {

using testing::CommandTest;
using testing::ReadFile;
using testing::WriteFakeToolConf;
using Edits = std::vector<std::pair<std::string, std::string>>;

// Page indices as passed to ConfirmForm and LeavePage.
constexpr int kBasics = 0;
constexpr int kAdvanced = 1;

// The message includes its trailing newline and is compared exactly.
const std::string kInconsistent =
    "Please reset prior pseudocount or motif number so that they are consistent!\n";

// Replaces the first match of each pair in list order, so later pairs see earlier replacements. A
// pair whose text is not found fails the test and is skipped.
std::string Edited(std::string text, const Edits& edits) {
  for (const auto& [from, to] : edits) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

class GibbsSampler : public CommandTest {
 protected:
  CItem* sequences = nullptr;
  std::string output;  // in a folder whose name has a blank

  void SetUp() override {
    CommandTest::SetUp();
    InstallTool("gibbs_discover");
    project.settings().Bind(scratch.path() + "p.kvs.dd");
    // The FASTA item added here is made current, so it is preselected as InputFile.
    project.AddOutputItem(types::FASTA, 1, "seqs.fa", scratch.Write("work dir/seqs.fa", ">s\nACGT\n"));
    sequences = project.FastaSequences().back();
    project.SetCurrentItem(sequences);
    // The output has no extension: the command derives the .arg, .freqp and .kvs paths from it by
    // appending.
    output = work + "g1";
  }

  // OK pressed with the given page shown, the dialog filled by the test.
  std::optional<std::string> RunInSheet(int shownPage, const std::function<void(Form&)>& fill) {
    // The callback reports OK accepted only when ConfirmForm returned no message, and failure
    // keeps that message for the caller.
    auto command = CreateCommand(cmd::GibbsMotifSampler);
    std::optional<std::string> failure;
    RunCommandFlow(*command, Context(), [&](Command& running, Form& form) {
      fill(form);
      failure = ConfirmForm(running, form, Context(), shownPage);
      return !failure.has_value();
    });
    return failure;
  }

  // "(none)" marks a missing key, so it cannot be mistaken for an empty stored value.
  std::string Setting(const char* section, const char* key) {
    return project.settings().Read(section, key).value_or("(none)");
  }

  // The argument file of a run with every default.
  std::string DefaultArguments() const {
    // With the default K of 5 there are five initial lengths of 12 and five NULL matrix lines; the
    // abundance line points to the .freqp file.
    return "[FASTA Sequence] = " + sequences->filePath + "\n" +
           "[Output File] = " + output + "\n" +
           "[Use *.cs?] (0:No; 1:Yes) = 0\n"
           "[CS Prefix] = NULL\n"
           "[CS Likelihood f] = NULL\n"
           "[Motif Number K] = 5\n"
           "[Mean Motif Length Lamda] = 12\n"
           "[Maximal Motif Length Allowed] = 30\n"
           "[Init Motif Length L] = 12,12,12,12,12\n"
           "[Init Motif Matrix]\n"
           "NULL\nNULL\nNULL\nNULL\nNULL\n"
           "[Init Motif Abundance] = " + output + ".freqp\n" +
           "[Init Module Size D] = 3.0\n"
           "[Module Length] = 100\n"
           "[Sample Module Length?] (0:No; 1:Yes) = 0\n"
           "[Order of Background Markov Chain] = 3\n"
           "[Use Fitted Background?] (0:No; 1:Yes) = 0\n"
           "[Fitted Background Prefix] = NULL\n"
           "[MCMC Iteration] = 3000\n"
           "[Use RepeatMasked data?] = 0\n";
  }
};

TEST_F(GibbsSampler, DefaultsWriteBothFilesLogTheArgumentsAndRunTheTool) {
  // The tool is set to print to stdout; the log checks below show that this output does not appear
  // there.
  WriteFakeToolConf(tools, "stdout=sampling\n");
  EXPECT_EQ(Run(cmd::GibbsMotifSampler,
                [&](Form& form) {
                  EXPECT_EQ(form["InputFile"].item, sequences) << "the current item is preselected";
                  form["outFile"].text = output;
                }),
            std::nullopt);

  // The .freqp file has K+1 rows ending in CRLF: 1000 0 first, then 2 2 for each of the five
  // motifs.
  EXPECT_EQ(ReadFile(output + ".freqp"), "1000 0\r\n2 2\r\n2 2\r\n2 2\r\n2 2\r\n2 2\r\n");
  EXPECT_EQ(ReadFile(output + ".arg"), DefaultArguments());

  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv0, tools + "gibbs_discover");
  EXPECT_EQ(calls[0].arguments, std::vector<std::string>{output + ".arg"})
      << "the argument file's path, with its blank, is one argument";
  // The recorded folder lacks the trailing separator, hence the appended "/".
  EXPECT_EQ(calls[0].folder + "/", work) << "runs in the current folder";

  // The argument file, its marker, then the run's header; the tool's output
  // is not captured.
  const std::string log = ReadFile(work + "commands.log");
  const std::string line = "\"" + tools + "gibbs_discover\" \"" + output + ".arg\"";
  // rfind with position 0 tests for a prefix: the log must start with the argument file's text
  // followed by two " >> " markers.
  ASSERT_EQ(log.rfind(DefaultArguments() + "\n >> \n >> ", 0), 0u) << log;
  // The 6 counts the 5 characters of "\n >> " plus the final "\n", so the log must end with the
  // quoted command line.
  EXPECT_EQ(log.substr(log.size() - line.size() - 6), "\n >> " + line + "\n") << log;
  EXPECT_EQ(platform.messages, std::vector<std::string>{});

  EXPECT_EQ(Setting("CMotifSamplerBasicPage", "outFile0"), output);
  EXPECT_EQ(Setting("MotifSamplerAdvPage", "nMotifNum"), "5");
  // Under the Advanced page's section, the key "outFile" holds the strand choice, 0 here.
  EXPECT_EQ(Setting("MotifSamplerAdvPage", "outFile"), "0") << "the strand flag";
  // The pseudo-count rows are stored one per key, from strPriorPseudo0 to strPriorPseudo5 for K 5.
  EXPECT_EQ(Setting("MotifSamplerAdvPage", "strPriorPseudo0"), "1000 0");
  EXPECT_EQ(Setting("MotifSamplerAdvPage", "strPriorPseudo5"), "2 2");
}

TEST_F(GibbsSampler, AdvancedChoicesShapeTheFiles) {
  const std::string defaultRows = "1000 0\r\n2 2\r\n2 2\r\n2 2\r\n2 2\r\n2 2\r\n";
  struct Case {
    const char* label;
    std::function<void(Form&)> fill;
    Edits arguments;  // the changes to the default argument file
    std::string rows;
  };
  // With three motifs there are three lengths, three NULL lines and four .freqp rows. ForwardOnly
  // inserts a [Strands] = 1 line. User seeds leave the length list empty and drop the NULL lines.
  const std::vector<Case> cases = {
      {"three motifs", [](Form& f) { f["nMotifNum"].number = 3; },
       {{"K] = 5", "K] = 3"}, {"12,12,12,12,12", "12,12,12"}, {"NULL\nNULL\nNULL\nNULL\nNULL\n", "NULL\nNULL\nNULL\n"}},
       "1000 0\r\n2 2\r\n2 2\r\n2 2\r\n"},
      {"forward strand only", [](Form& f) { f["ForwardOnly"].number = 1; },
       {{"[CS Likelihood f] = NULL\n", "[CS Likelihood f] = NULL\n[Strands] = 1\n"}},
       defaultRows},
      {"user-specified seeds", [](Form& f) { f["nSeedType"].number = 1; },
       {{"= 12,12,12,12,12\n", "= \n"}, {"NULL\nNULL\nNULL\nNULL\nNULL\n", ""}},
       defaultRows},
      {"user-specified pseudo-counts: blank lines ignored, rows trimmed",
       [](Form& f) {
         f["nMotifNum"].number = 2;
         f["nPseudoType"].number = 1;
         // For K 2 the typed rows are trimmed and the blank lines dropped, giving the three rows
         // 1000 0, 3 3 and 2 2.
         f["strPriorPseudo"].text = " 1000 0\r\n\r\n\t3 3 \r\n   \n2 2";
       },
       {{"K] = 5", "K] = 2"}, {"12,12,12,12,12", "12,12"}, {"NULL\nNULL\nNULL\nNULL\nNULL\n", "NULL\nNULL\n"}},
       "1000 0\r\n3 3\r\n2 2\r\n"},
      {"lengths, order, iterations and repeats",
       [](Form& f) {
         f["nMeanMotifLen"].number = 9;
         f["nMaxMotifLen"].number = 20;
         f["nBGOrder"].number = 0;
         f["nSimuNum"].number = 50;
         f["repMask"].number = 1;
       },
       {{"Lamda] = 12", "Lamda] = 9"}, {"Allowed] = 30", "Allowed] = 20"}, {"12,12,12,12,12", "9,9,9,9,9"},
        {"Chain] = 3", "Chain] = 0"}, {"Iteration] = 3000", "Iteration] = 50"}, {"data?] = 0", "data?] = 1"}},
       defaultRows},
  };
  for (const auto& c : cases) {
    // Each case binds its own settings file, so values stored by one case are not loaded into the
    // next.
    project.settings().Bind(scratch.path() + Sprintf("%s.dd", c.label));
    EXPECT_EQ(Run(cmd::GibbsMotifSampler,
                  [&](Form& f) {
                    f["outFile"].text = output;
                    c.fill(f);
                  }),
              std::nullopt)
        << c.label;
    EXPECT_EQ(ReadFile(output + ".arg"), Edited(DefaultArguments(), c.arguments)) << c.label;
    EXPECT_EQ(ReadFile(output + ".freqp"), c.rows) << c.label;
  }
}

// The external input path has a blank, yet the argument file holds it without quotes.
TEST_F(GibbsSampler, AnExternalFileIsWrittenUnquoted) {
  const std::string input = scratch.Write("my seqs.fa", ">s\nA\n");
  EXPECT_EQ(Run(cmd::GibbsMotifSampler,
                [&](Form& f) {
                  f["InputFile"].number = 1;
                  f["InputFile"].text = input;
                  f["outFile"].text = output;
                }),
            std::nullopt);
  EXPECT_EQ(ReadFile(output + ".arg").rfind("[FASTA Sequence] = " + input + "\n", 0), 0u);
}

TEST_F(GibbsSampler, OkOnTheBasicsPageUsesTheSavedAdvancedValues) {
  // This first run stores nMotifNum 3, which the later Basics-only confirmation picks up.
  ASSERT_EQ(Run(cmd::GibbsMotifSampler,
                [&](Form& f) {
                  f["outFile"].text = work + "earlier";
                  f["nMotifNum"].number = 3;
                }),
            std::nullopt);
  // The Advanced page is never opened: OK runs the Basics page's checks only.
  EXPECT_EQ(RunInSheet(kBasics,
                       [&](Form& f) {
                         EXPECT_EQ(f["outFile"].text, work + "earlier") << "loaded";
                         f["outFile"].text = output;
                       }),
            std::nullopt);
  // The stored K of 3 gives four .freqp rows even though the Advanced page was never opened.
  EXPECT_EQ(ReadFile(output + ".freqp"), "1000 0\r\n2 2\r\n2 2\r\n2 2\r\n");
  const std::string arguments = ReadFile(output + ".arg");
  EXPECT_NE(arguments.find("[Init Motif Length L] = 12,12,12\n[Init Motif Matrix]\nNULL\nNULL\nNULL\n[Init"),
            std::string::npos)
      << arguments;
}

TEST_F(GibbsSampler, PageChecksComeInOrderAndStopEverything) {
  // A folder that does not exist, so the .freqp file cannot be created there.
  const std::string missingFolder = work + "no such folder/g1";
  ::mkdir((output + ".arg").c_str(), 0755);  // the argument file cannot replace a folder
  struct Case {
    const char* label;
    int shownPage;
    std::function<void(Form&)> fill;
    std::string message;
  };
  // The pseudo-count check comes before any file is written. A .freqp failure is reported before a
  // .arg failure. The last case writes its .freqp file in the work folder, but the .arg path is a
  // folder.
  const std::vector<Case> cases = {
      {"no item selected", kBasics, [](Form& f) {
         f["InputFile"].item = nullptr;
         f["outFile"].text.clear();
       },
       "No regions selected!"},
      {"empty external path", kBasics, [](Form& f) { f["InputFile"].number = 1; }, "Please specify an input file!"},
      {"no output", kBasics, [](Form&) {}, "Please specify an output file!"},
      {"pseudo-count rows for K 2 need three", kAdvanced, [&](Form& f) {
         f["outFile"].text = work + "g2";
         f["nMotifNum"].number = 2;
         f["nPseudoType"].number = 1;
         f["strPriorPseudo"].text = "1000 0\r\n3 3";
       },
       kInconsistent},
      {"the freqp file cannot be written", kAdvanced,
       [&](Form& f) { f["outFile"].text = missingFolder; }, "Cannot write prior pseudo counts to argument file!"},
      {"the arg file cannot be written", kBasics, [&](Form& f) { f["outFile"].text = output; },
       "Cannot write parameter settings to argument file!"},
  };
  for (const auto& c : cases) {
    platform.messages.clear();
    // Each case is confirmed both with one page shown and through the full run, and both must give
    // the same message.
    EXPECT_EQ(RunInSheet(c.shownPage, c.fill), c.message) << c.label;
    // korvan-cli runs every page's leave step in order.
    EXPECT_EQ(Run(cmd::GibbsMotifSampler, c.fill), c.message) << c.label;
  }
  EXPECT_TRUE(ToolCalls().empty());
  // The g2 case failed the pseudo-count check, so its .freqp file was never written.
  EXPECT_EQ(ReadFile(work + "g2.freqp"), "") << "nothing written after a failed check";
  // No run was accepted, so the Basics page stored no output.
  EXPECT_EQ(Setting("CMotifSamplerBasicPage", "outFile0"), "(none)") << "nothing stored";
}

TEST_F(GibbsSampler, LeavingAPageRunsItsOwnChecks) {
  auto command = CreateCommand(cmd::GibbsMotifSampler);
  // PrepareForm loads the form's starting values without showing a dialog, so LeavePage can be
  // called page by page.
  Form form = PrepareForm(*command, Context());
  EXPECT_EQ(command->LeavePage(kBasics, form, Context()), "Please specify an output file!");
  form["outFile"].text = output;
  EXPECT_EQ(command->LeavePage(kBasics, form, Context()), std::nullopt);

  // The box starts with the six default rows, which fit five motifs.
  form["nPseudoType"].number = 1;
  // The rows must number exactly K+1: six rows fail for four motifs and pass for five.
  form["nMotifNum"].number = 4;
  EXPECT_EQ(command->LeavePage(kAdvanced, form, Context()), kInconsistent);
  form["nMotifNum"].number = 5;
  EXPECT_EQ(command->LeavePage(kAdvanced, form, Context()), std::nullopt);
}

// The tool's output is its workspace file and the files that names: a run
// joins the project only when it succeeded and all of them are there.
TEST_F(GibbsSampler, TheToolsWorkspaceJoinsTheProjectOnlyAfterSuccessWithEveryFile) {
  // Each call clears the errors first, so each step checks only its own report.
  const auto run = [&] {
    platform.errors.clear();
    return Run(cmd::GibbsMotifSampler, [&](Form& f) { f["outFile"].text = output; });
  };
  WriteFakeToolConf(tools, "exit=1\n");
  // A failed tool still counts as an accepted OK; the failure shows only as an error naming the
  // exit code and the tool.
  EXPECT_EQ(run(), std::nullopt);
  EXPECT_EQ(platform.errors, std::vector<std::string>{CommandFailedText(1, "gibbs_discover")});

  WriteFakeToolConf(tools, "exit=0\n");
  EXPECT_EQ(run(), std::nullopt);
  EXPECT_EQ(platform.errors, std::vector<std::string>{OutputsMissingText({output + ".kvs"})})
      << "a success that wrote nothing says so";

  const std::string motif = work + "g1_1.mat";
  // The workspace names a matrix file that does not exist yet, so merging must wait.
  scratch.Write("work dir/g1.kvs", "[item1]\ntype=mat\nitem_name=g1_1.mat\nfile_path=" + motif + "\n");
  EXPECT_EQ(run(), std::nullopt);
  EXPECT_EQ(platform.errors, std::vector<std::string>{OutputsMissingText({motif})});
  EXPECT_TRUE(project.MotifMatrices().empty()) << "nothing merged while a file is missing";

  scratch.Write("work dir/g1_1.mat", "1 0 0 0\n");
  // Clearing the modified flag shows that the successful merge sets it again.
  project.setModified(false);
  EXPECT_EQ(run(), std::nullopt);
  EXPECT_TRUE(platform.errors.empty());
  ASSERT_EQ(project.MotifMatrices().size(), 1u);
  EXPECT_EQ(project.MotifMatrices()[0]->name, "g1_1.mat");
  EXPECT_EQ(project.MotifMatrices()[0]->filePath, motif);
  EXPECT_TRUE(project.isModified());
}

}  // namespace
}  // namespace korvan
