// The command log's time stamp and the copy of a whole file into the log.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "runner/command_log.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using testing::ReadFile;
using testing::ScratchFolder;

class RunnerLogTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    setenv("TZ", "UTC0", 1);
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
  std::optional<std::string> savedTz_;
};

TEST_F(RunnerLogTimeTest, EnglishNamesTwoDigitDayFourDigitYear) {
  EXPECT_EQ(FormatLogTime(1236002602), "14:03:22 Monday, March 02, 2009");
  EXPECT_EQ(FormatLogTime(1704067199), "23:59:59 Sunday, December 31, 2023");
}

TEST(RunnerAppendFileTest, CopiesBytesThenMarkerForNextHeader) {
  ScratchFolder scratch;
  const std::string work = scratch.Folder("work");
  const std::string content = "-seq a b.fa\r\n-nomotif 3\n\tlast line without end";
  const std::string argFile = scratch.Write("run.arg", content);

  AppendFileToCommandLog(argFile, work);
  AppendFileToCommandLog(argFile, work);

  EXPECT_EQ(ReadFile(work + "commands.log"), content + "\n >> " + content + "\n >> ");
}

TEST(RunnerAppendFileTest, MissingFileOrFolderWritesNothing) {
  ScratchFolder scratch;
  AppendFileToCommandLog(scratch.path() + "missing.arg", scratch.path());
  EXPECT_EQ(ReadFile(scratch.path() + "commands.log"), "");
  const std::string argFile = scratch.Write("run.arg", "x");
  AppendFileToCommandLog(argFile, scratch.path() + "no folder/");
  EXPECT_FALSE(std::filesystem::exists(scratch.path() + "no folder"));
}

}  // namespace
}  // namespace korvan
