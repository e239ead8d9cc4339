/*
 * Tests how a CDialogSupport dialog exchanges its fields with the project's settings file under
 * its own section. Exchange sets storing, and each Exchange call then either writes a field or
 * reads it back, leaving the field unchanged when nothing is stored. Most tests bind the project
 * to a.kvs.dd; an unbound project keeps its values in memory. The tests cover reads after another
 * writer changed the file, a Batch that holds writes and saves once, text split into numbered line
 * keys, number, combo and list conversions, foreign lines kept byte for byte on save, and the
 * 1022-character cut.
 */
#include <gtest/gtest.h>

#include "project/dialog_support.h"
#include "project/project.h"
#include "recording_platform.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using testing::ReadFile;
using testing::RecordingPlatform;
using testing::ScratchFolder;

// A dialog that keeps settings, as the analysis dialogs do.
struct MatchControlSettings : CDialogSupport {
  // Every key this dialog exchanges lands in the GetMatchControl section, as the expected file
  // text shows.
  explicit MatchControlSettings(CKorvanProject* project)
      : CDialogSupport("GetMatchControl", project) {}
  int length = 500;
  int repeats = 2;
  bool removeOverlapping = false;
  double cutoff = 0.5;
  std::string regionFile;
  std::string outputFile;

  // The call order sets the key order in the file: RegionLength, RepeatNumber, RemoveOverlapping,
  // then the text keys.
  void Exchange(bool store) {
    storing = store;
    ExchangeInt("RegionLength", length);
    ExchangeInt("RepeatNumber", repeats);
    ExchangeBool("RemoveOverlapping", removeOverlapping);
    ExchangeText("RegionFile", regionFile);
    ExchangeText("OutputFile", outputFile);
  }
};

class Settings : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  RecordingPlatform platform;
  CKorvanProject project{platform};
};

TEST_F(Settings, StoredValuesComeBackInTheNextDialog) {
  project.settings().Bind(scratch.path() + "a.kvs.dd");
  MatchControlSettings dialog(&project);
  // With nothing stored yet, reading leaves each field at its initialiser, so length stays 500.
  dialog.Exchange(false);
  EXPECT_EQ(dialog.length, 500) << "built-in default without a file";

  dialog.length = 1000;
  dialog.repeats = 1;
  dialog.removeOverlapping = true;
  dialog.regionFile = "/data/peaks.cod";
  dialog.outputFile = "/data/ctrl.cod";
  dialog.Exchange(true);
  // The bool is written as 1, and a one-line text is written under its name plus 0, so RegionFile
  // becomes RegionFile0.
  EXPECT_EQ(ReadFile(scratch.path() + "a.kvs.dd"),
            "[GetMatchControl]\nRegionLength=1000\nRepeatNumber=1\nRemoveOverlapping=1\n"
            "RegionFile0=/data/peaks.cod\nOutputFile0=/data/ctrl.cod\n");

  MatchControlSettings reopened(&project);
  reopened.Exchange(false);
  EXPECT_EQ(reopened.length, 1000);
  EXPECT_TRUE(reopened.removeOverlapping);
  EXPECT_EQ(reopened.outputFile, "/data/ctrl.cod");
}

TEST_F(Settings, ChangesMadeByAnotherWriterAreSeen) {
  const std::string path = scratch.path() + "a.kvs.dd";
  project.settings().Bind(path);
  MatchControlSettings dialog(&project);
  // The write lands in the file, which is then replaced directly; reading 8000 shows that each
  // read goes back to the file instead of a cached value.
  dialog.WriteInt("RegionLength", 7);
  scratch.Write("a.kvs.dd", "[GetMatchControl]\nRegionLength=8000\n");
  EXPECT_EQ(dialog.ReadInt("RegionLength", 0), 8000);
}

// Writes inside a Batch stay in memory and reach the file in a single save when the batch ends.
TEST_F(Settings, ABatchSavesOnceAndKeepsItsValuesAgainstTheFile) {
  const std::string path = scratch.path() + "a.kvs.dd";
  project.settings().Bind(path);
  MatchControlSettings dialog(&project);
  dialog.length = 900;
  const int before = project.settings().saves();
  {
    ProjectSettingsFile::Batch batch(project.settings());
    dialog.Exchange(true);
    EXPECT_EQ(project.settings().saves(), before) << "nothing reaches the file inside the batch";
    // Another writer's change must not drop the values still to be saved.
    scratch.Write("a.kvs.dd", "[Other]\nKey=1\n");
    EXPECT_EQ(dialog.ReadInt("RegionLength", 0), 900);
  }
  EXPECT_EQ(project.settings().saves(), before + 1);
  // The empty regionFile and outputFile write no keys, so only the three other fields appear; the
  // [Other] section written during the batch is not in the saved file.
  EXPECT_EQ(ReadFile(path),
            "[GetMatchControl]\nRegionLength=900\nRepeatNumber=2\nRemoveOverlapping=0\n");
}

TEST_F(Settings, TextKeepsItsLinesAndAnEmptyTextKeepsTheOldValue) {
  // The project was never bound, so storing is set by hand and the values stay in memory.
  MatchControlSettings dialog(&project);  // never opened: kept in memory
  dialog.storing = true;
  // Line breaks are CR LF, LF and a lone CR; the text comes back below with every break as CR LF.
  std::string text = "one\r\ntwo\nthree\rfour";
  dialog.ExchangeText("Lines", text);
  std::string empty;
  dialog.ExchangeText("Lines", empty);
  std::string startsWithBreak = "\r\nx";
  // Like the empty text before it, a text whose first line is empty leaves the stored lines alone,
  // as the load below shows.
  dialog.ExchangeText("Lines", startsWithBreak);

  dialog.storing = false;
  std::string loaded = "default";
  dialog.ExchangeText("Lines", loaded);
  EXPECT_EQ(loaded, "one\r\ntwo\r\nthree\r\nfour");

  dialog.storing = true;
  std::string shorter = "only";
  dialog.ExchangeText("Lines", shorter);
  dialog.storing = false;
  dialog.ExchangeText("Lines", loaded);
  EXPECT_EQ(loaded, "only") << "lines of a longer earlier text must not come back";

  std::string untouched = "keep";
  // A key never stored leaves the variable as it was.
  dialog.ExchangeText("Missing", untouched);
  EXPECT_EQ(untouched, "keep");
}

TEST_F(Settings, NumbersCombosAndListsExchangeByTheirRules) {
  MatchControlSettings dialog(&project);
  dialog.WriteDouble("Cut", 0.25);
  // Doubles are written with six decimals, so 0.25 becomes "0.250000".
  EXPECT_EQ(dialog.ReadString("Cut", ""), "0.250000");
  EXPECT_DOUBLE_EQ(dialog.ReadDouble("Cut", 9), 0.25);
  EXPECT_DOUBLE_EQ(dialog.ReadDouble("Absent", 1.5), 1.5);
  dialog.WriteString("Empty", "");
  // A key that is present but empty reads as 0, while an absent key gives the default, 42.
  EXPECT_EQ(dialog.ReadInt("Empty", 42), 0) << "a present but empty value converts to 0";
  EXPECT_EQ(dialog.ReadInt("Absent", 42), 42);

  ComboBoxState combo{{"hg18", "mm8"}, 0};
  dialog.storing = true;
  combo.current = 1;
  // The combo stores the text of its current entry, "mm8", and a later load selects the entry with
  // matching text, index 1.
  dialog.ExchangeComboText("Genome", combo);
  dialog.WriteString("Stale", "rn4");
  dialog.storing = false;
  ComboBoxState fresh{{"hg18", "mm8"}, 0};
  dialog.ExchangeComboText("Genome", fresh);
  EXPECT_EQ(fresh.current, 1);
  ComboBoxState unmatched{{"hg18", "mm8"}, 0};
  dialog.ExchangeComboText("Stale", unmatched);
  EXPECT_EQ(unmatched.current, 0) << "a stored text that matches no entry changes nothing";

  std::vector<std::string> list{"first", "second"};
  dialog.storing = true;
  dialog.ExchangeStringList("List", list);
  dialog.storing = false;
  std::vector<std::string> loaded{"x", "y", "z"};
  // Loading replaces the whole list: the three earlier entries are gone, and one entry is left
  // here.
  dialog.ExchangeStringList("List", loaded);
  EXPECT_EQ(loaded, std::vector<std::string>{"first"});
  dialog.ExchangeStringList("NoList", loaded);
  EXPECT_EQ(loaded, std::vector<std::string>{""});
}

// A settings file written elsewhere (CR LF line ends, Latin-1 names, a CR
// inside a value and one before a line end): a dialog's OK changes its own
// keys only, and a path with blanks or quotation marks at its ends comes
// back as it was entered.
TEST_F(Settings, ADialogsOkKeepsOtherValuesAndItsOwnExactly) {
  const std::string path = scratch.path() + "a.kvs.dd";
  // A foreign section with non-ASCII bytes in its names, a value ending in a backslash and a CR
  // just before CR LF, and a value with a lone CR inside it.
  const std::string others = "[Fen\xEAtre]\r\nCl\xE9=C:\\donn\xE9" "es\\\r\r\nlone=a\rb\r\n";
  scratch.Write("a.kvs.dd", others + "[GetMatchControl]\r\nRegionLength=1\r\n");
  project.settings().Bind(path);
  MatchControlSettings dialog(&project);
  dialog.regionFile = " /data/peaks.cod ";
  dialog.outputFile = "\"/data/ctrl.cod\"";
  {
    ProjectSettingsFile::Batch batch(project.settings());
    dialog.Exchange(true);
  }
  // The file must begin with the foreign lines exactly as they were read, CR LF ends and all.
  EXPECT_EQ(ReadFile(path).substr(0, others.size()), others) << "lines not stored are kept as read";

  CKorvanProject later(platform);
  later.settings().Bind(path);
  // Section and key names match regardless of ASCII letter case, and the CR that stood before the
  // line end is kept in the value.
  EXPECT_EQ(later.settings().Read("FEN\xEATRE", "cl\xE9"), "C:\\donn\xE9" "es\\\r");
  EXPECT_EQ(later.settings().Read("fen\xEAtre", "lone"), "a\rb");
  MatchControlSettings reopened(&later);
  reopened.Exchange(false);
  // The stored 1 was overwritten by the dialog's own 500 when it stored.
  EXPECT_EQ(reopened.length, 500);
  // Blanks and quotation marks at a text's ends are kept and not trimmed.
  EXPECT_EQ(reopened.regionFile, " /data/peaks.cod ");
  EXPECT_EQ(reopened.outputFile, "\"/data/ctrl.cod\"");
}

TEST_F(Settings, StoredValuesAreCutAt1022Characters) {
  MatchControlSettings dialog(&project);
  dialog.WriteString("Long", std::string(3000, 'v'));
  // A 3000-character value comes back cut to 1022 characters.
  EXPECT_EQ(dialog.ReadString("Long", "").size(), 1022u);
}

}  // namespace
}  // namespace korvan
