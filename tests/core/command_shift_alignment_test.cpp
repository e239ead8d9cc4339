/*
 * Tests the shift-alignment command with a fake reads_shift_signal tool installed in SetUp. The
 * InputFile box lists files separated by ";", each file gets its own tool call with "-i FILE -s
 * OFFSET", and each _C.bar file that the tool creates joins the project as a bar signal. A call
 * that fails reports its output as an error and adds nothing for that file, while the other files
 * are still processed.
 */
#include "command_fixture.h"
#include "commands/command_ids.h"
#include "runner/run_command.h"

namespace korvan {
namespace {

using testing::CommandTest;

class ShiftAlignment : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallTool("reads_shift_signal");
  }
};

TEST_F(ShiftAlignment, ShiftsEachFileInTheCurrentFolderAndAddsItsShiftedSignal) {
  const std::string reads = scratch.Folder("reads dir");
  const std::string first = reads + "s1.aln.bar", second = reads + "s2.aln.bar";
  // The fake tool's conf makes it create these two files, so both results exist and can be added.
  testing::WriteFakeToolConf(tools, "create=" + first + "_C.bar\ncreate=" + second + "_C.bar\n");
  ASSERT_EQ(Run(cmd::ShiftAlignment,
                [&](Form& form) {
                  EXPECT_EQ(form["Offset"].number, 0);
                  // The trailing ";" yields no third file: only two calls are made.
                  form["InputFile"].text = first + ";" + second + ";";
                  form["Offset"].number = 75;
                }),
            std::nullopt);

  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].argv0, tools + "reads_shift_signal");
  EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"-i", first, "-s", "75"}));
  EXPECT_EQ(calls[1].arguments, (std::vector<std::string>{"-i", second, "-s", "75"}));
  const std::string log = testing::ReadFile(work + "commands.log");
  // The log quotes the tool path and the input path, and the input path holds the blank of "reads
  // dir".
  EXPECT_NE(log.find("reads_shift_signal\" -i \"" + first + "\" -s 75"), std::string::npos)
      << "no working folder of its own; a blank is quoted:\n" << log;

  const auto bars = project.AllBarSignals();
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0]->name, "s1.aln.bar_C.bar");
  EXPECT_EQ(bars[0]->filePath, first + "_C.bar");
  EXPECT_EQ(bars[1]->name, "s2.aln.bar_C.bar");
  // One refresh after both files, not one for each file.
  EXPECT_EQ(platform.refreshes, 1);
}

TEST_F(ShiftAlignment, AFailedShiftAddsNothingForItsFileOnly) {
  // fail_call=1 fails only the first call, printing "no reads"; the conf still creates the second
  // file's result, which is the only signal that is added.
  testing::WriteFakeToolConf(tools, "fail_call=1\nstdout=no reads\ncreate=" + work + "b.bar_C.bar\n");
  ASSERT_EQ(Run(cmd::ShiftAlignment,
                [&](Form& form) { form["InputFile"].text = work + "a.bar;" + work + "b.bar"; }),
            std::nullopt);
  EXPECT_EQ(platform.errors, std::vector<std::string>{CommandFailedText(1, "reads_shift_signal") +
                                                      "\nno reads\n"});
  const auto bars = project.AllBarSignals();
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0]->filePath, work + "b.bar_C.bar");
}

}  // namespace
}  // namespace korvan
