// The command log's time stamp, the copy of a whole file into the log and
// the bounded reading of a tool's output.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>

#include "runner/command_log.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using testing::ReadFile;
using testing::ScratchFolder;

// Fixes TZ to UTC0 so that FormatLogTime's local time is the same on every machine. TearDown
// restores the earlier value, or unsets TZ if it had none.
class RunnerLogTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    setenv("TZ", "UTC0", 1);
    // tzset makes the C library read TZ again; without it, the change made by setenv might not be
    // seen.
    tzset();
  }
  void TearDown() override {
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Empty when TZ was unset, which is different from TZ set to an empty string.
  std::optional<std::string> savedTz_;
};

TEST_F(RunnerLogTimeTest, EnglishNamesTwoDigitDayFourDigitYear) {
  // The day is zero-padded ("02"), and day and month names are English whatever the locale.
  EXPECT_EQ(FormatLogTime(1236002602), "14:03:22 Monday, March 02, 2009");
  EXPECT_EQ(FormatLogTime(1704067199), "23:59:59 Sunday, December 31, 2023");
}

TEST(RunnerAppendFileTest, CopiesBytesThenMarkerForNextHeader) {
  ScratchFolder scratch;
  const std::string work = scratch.Folder("work");
  const std::string content = "-seq a b.fa\r\n-nomotif 3\n\tlast line without end";
  const std::string argFile = scratch.Write("run.arg", content);

  // The file's bytes are copied unchanged, including "\r\n" and the missing final newline, then
  // "\n >> " is added so the next header's time stamp follows it. The second copy starts right
  // after the first marker.
  AppendFileToCommandLog(argFile, work);
  AppendFileToCommandLog(argFile, work);

  EXPECT_EQ(ReadFile(work + "commands.log"), content + "\n >> " + content + "\n >> ");
}

TEST(RunnerAppendFileTest, MissingFileOrFolderWritesNothing) {
  ScratchFolder scratch;
  AppendFileToCommandLog(scratch.path() + "missing.arg", scratch.path());
  // Neither a missing file nor a missing folder leaves anything in a log.
  EXPECT_EQ(ReadFile(scratch.path() + "commands.log"), "");
  const std::string argFile = scratch.Write("run.arg", "x");
  AppendFileToCommandLog(argFile, scratch.path() + "no folder/");
  EXPECT_FALSE(std::filesystem::exists(scratch.path() + "no folder"));
}

TEST(RunnerOutputExcerptTest, OutputWithinTheBoundIsReadWhole) {
  ScratchFolder scratch;
  // "\r\n" and "\n" both end a line, an empty line is kept, and a last line without an end is
  // still returned. A missing file gives an empty result.
  const auto lines = ReadTextLinesExcerpt(scratch.Write("out", "a\r\nb\n\nlast without end"));
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::string>{"a", "b", "", "last without end"}));
  EXPECT_FALSE(ReadTextLinesExcerpt(scratch.path() + "absent"));
}

TEST(RunnerOutputExcerptTest, LongOutputKeepsWholeLinesAtBothEndsAndCountsTheRest) {
  ScratchFolder scratch;
  const std::regex omitted("\u2026 (\\d+) bytes omitted \u2026");
  for (const std::string lineEnd : {"\n", "\r\n"}) {
    SCOPED_TRACE(lineEnd.size());
    std::string content;
    char line[16];
    // 20000 lines of 10 characters each: 220000 bytes with "\n" and 240000 with "\r\n". That is
    // enough to force an excerpt.
    for (int i = 0; i < 20000; ++i) {
      std::snprintf(line, sizeof line, "line %05d", i);
      content += line + lineEnd;
    }
    const auto lines = ReadTextLinesExcerpt(scratch.Write("out", content));
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->front(), "line 00000");
    EXPECT_EQ(lines->back(), "line 19999");
    unsigned long long keptBytes = 0;
    unsigned long long omittedBytes = 0;
    int omittedLines = 0;
    for (const std::string& kept : *lines) {
      std::smatch found;
      // The "line " check keeps a kept line from being taken for the omitted-bytes marker.
      if (!kept.starts_with("line ") && std::regex_match(kept, found, omitted)) {
        ++omittedLines;
        omittedBytes += std::stoull(found[1]);
      } else {
        EXPECT_EQ(kept.size(), 10u) << "a whole line: " << kept;
        // A kept line counts with its line end, so kept plus omitted bytes must equal the file's
        // size.
        keptBytes += kept.size() + lineEnd.size();
      }
    }
    EXPECT_EQ(omittedLines, 1);
    EXPECT_LE(keptBytes, kOutputHeadBytes + kOutputTailBytes);
    EXPECT_EQ(keptBytes + omittedBytes, content.size()) << "the count is exact";
  }

  // A line that never ends is cut where the bound falls.
  const auto endless = ReadTextLinesExcerpt(scratch.Write("out", std::string(300000, 'x')));
  ASSERT_TRUE(endless);
  const std::vector<std::string> expected = {
      std::string(kOutputHeadBytes, 'x'),
      OmittedBytesLine(300000 - kOutputHeadBytes - kOutputTailBytes),
      std::string(kOutputTailBytes, 'x')};
  EXPECT_EQ(*endless, expected);
}

}  // namespace
}  // namespace korvan
