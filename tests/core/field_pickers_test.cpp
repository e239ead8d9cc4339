/*
 * Checks where file and folder choosers start and what they hand back for a command's form fields.
 * The start place comes from the field's text, from the folder of the last file chosen, or from
 * the project's folder. RecordingPlatform records each dialog request as one string in
 * platform.calls and answers from queued replies; a dialog with nothing queued counts as
 * cancelled. Within a test the order of picks matters, because each file chosen changes where the
 * next empty field starts.
 */
#include "commands/field_pickers.h"

#include <gtest/gtest.h>

#include "commands/command.h"
#include "commands/command_ids.h"
#include "commands/command_registry.h"
#include "commands/form.h"
#include "project/item_types.h"
#include "project/project.h"
#include "recording_platform.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using testing::RecordingPlatform;
using testing::ScratchFolder;

// The field's text is kept while its folder exists. Otherwise the bare file name is joined onto
// the fallback: scratch/gone/out.cod with "/p/" gives "/p/out.cod", and "out.cod" with "/p" gains
// the slash to give "/p/out.cod". With no fallback the name stays alone, and an empty field gives
// the fallback itself.
TEST(PickerStartPath, StartsAtTheBoxsPathWhileItsFolderExists) {
  ScratchFolder scratch;
  const std::string data = scratch.Folder("data");
  const struct {
    std::string box;
    std::string fallback;
    std::string start;
  } cases[] = {
      {data + "out.cod", "/p/", data + "out.cod"},           // folder and name of the box
      {data, "/p/", data},                                   // a folder alone
      {scratch.path() + "gone/out.cod", "/p/", "/p/out.cod"},  // its folder is gone
      {"out.cod", "/p", "/p/out.cod"},                       // a bare name
      {"out.cod", "", "out.cod"},                            // nowhere to fall back to
      {"", "/p/", "/p/"},                                    // an empty box
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PickerStartPath(c.box, c.fallback), c.start) << "box " << c.box;
  }
}

// Members are built in declaration order, so platform exists before project is constructed with
// it; each test gets a fresh scratch folder, platform and project.
class FieldPickers : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  RecordingPlatform platform;
  CKorvanProject project{platform};

  // Builds the command with the given id and returns the form it declares; the form's fields are
  // then reached by name, as in form["InputPath"].
  Form FormOf(int id) { return CreateCommand(id)->DeclareForm(); }
};

// An input field opens an open-files dialog and an output field a save dialog, both starting at
// the field's text. The save dialog carries "prompt" (ask before overwriting) unless the form's
// Append field is nonzero.
TEST_F(FieldPickers, ElandPickersStartWithTheBoxTextAndAppendSparesTheOverwriteQuestion) {
  const std::string data = scratch.Folder("data");
  Form form = FormOf(cmd::ElandToAln);
  // The queued reply is what the next open-files request returns, and so what PickFieldPath
  // returns.
  platform.openFilesAnswers.push_back({data + "reads2.txt"});
  EXPECT_EQ(PickFieldPath(form, form["InputPath"], data + "reads.txt", project), data + "reads2.txt");
  EXPECT_EQ(platform.calls.back(), "openFiles: All Files (*.*)|*.*|| @ " + data + "reads.txt");

  // Nothing is queued, so this save dialog is cancelled; only the request string is checked.
  PickFieldPath(form, form["OutputPath"], data + "reads.aln", project);
  EXPECT_EQ(platform.calls.back(), "saveFile: All Files (*.*)|*.*|| . prompt @ " + data + "reads.aln");
  form["Append"].number = 1;
  EXPECT_EQ(PickFieldPath(form, form["OutputPath"], data + "reads.aln", project), std::nullopt)
      << "cancel leaves the box as it is";
  EXPECT_EQ(platform.calls.back(), "saveFile: All Files (*.*)|*.*|| . @ " + data + "reads.aln");
}

// With the project saved at work/demo.kvs, an empty field starts in work/. Once elsewhere/a.sam is
// chosen, the output field "a.aln" starts at elsewhere/a.aln, the remembered folder plus the bare
// name.
TEST_F(FieldPickers, AnEmptyBoxStartsWhereTheLastFileWasChosenElseInTheProjectsFolder) {
  const std::string work = scratch.Folder("work");
  const std::string elsewhere = scratch.Folder("elsewhere");
  project.filePath = work + "demo.kvs";
  Form form = FormOf(cmd::SamToAln);
  PickFieldPath(form, form["InputPath"], "", project);
  EXPECT_EQ(platform.calls.back(), "openFiles: All Files (*.*)|*.*|| @ " + work);

  platform.openFilesAnswers.push_back({elsewhere + "a.sam"});
  PickFieldPath(form, form["InputPath"], "", project);
  PickFieldPath(form, form["OutputPath"], "a.aln", project);
  EXPECT_EQ(platform.calls.back(), "saveFile: All Files (*.*)|*.*|| . prompt @ " + elsewhere + "a.aln");

  // The load commands share the memory in both directions.
  project.LoadFiles(types::COD);
  // LoadFiles ends by refreshing the views, so its open request is the second to last call; it
  // starts in the remembered folder and allows several files (" multi").
  EXPECT_EQ(platform.calls.back(), "refreshViews");
  EXPECT_EQ(platform.calls.at(platform.calls.size() - 2),
            "openFiles: Genomic Region (*.cod)|*.cod|All Files (*.*)|*.*|| @ " + elsewhere + " multi");
  // The genome database chosen here moves the memory to work/g/, and the next empty field starts
  // there.
  platform.openFilesAnswers.push_back({work + "g/hg.kvs"});
  project.LoadGenomeDatabase();
  PickFieldPath(form, form["InputPath"], "", project);
  EXPECT_EQ(platform.calls.back(), "openFiles: All Files (*.*)|*.*|| @ " + work + "g/");
}

// A field holding several paths separated by ';' starts in the folder of the first path; the
// second path plays no part. Several chosen files come back joined with ';'.
TEST_F(FieldPickers, ABoxOfSeveralFilesStartsInTheFolderOfTheFirst) {
  const std::string data = scratch.Folder("data");
  Form form = FormOf(cmd::AlignmentToBar);
  platform.openFilesAnswers.push_back({data + "x.aln", data + "y.aln"});
  EXPECT_EQ(PickFieldPath(form, form["InputFile"], data + "a.aln;/b/c.aln", project),
            data + "x.aln;" + data + "y.aln");
  // Only the part from " @ " onward is compared, so the filter text does not matter here.
  EXPECT_EQ(platform.calls.back().substr(platform.calls.back().find(" @ ")), " @ " + data + " multi");
}

// Both peak-detection commands pick ExportFolder with the folder chooser titled "Choose Output
// Folder", starting at the field's text.
TEST_F(FieldPickers, PeakDetectionsChooseTheirExportFolderInTheOutputFolderChooser) {
  for (const int id : {cmd::OneSamplePeakDetection, cmd::TwoSamplePeakDetection}) {
    Form form = FormOf(id);
    platform.chooseFolderAnswers.push_back("/res/peaks");
    EXPECT_EQ(PickFieldPath(form, form["ExportFolder"], "/res", project), "/res/peaks");
    EXPECT_EQ(platform.calls.back(), "chooseFolder: Choose Output Folder @ /res");
    // No reply is queued for this second pick, so it is cancelled and returns nullopt.
    EXPECT_EQ(PickFieldPath(form, form["ExportFolder"], "/res", project), std::nullopt);
  }
}

}  // namespace
}  // namespace korvan
