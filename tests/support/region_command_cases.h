#pragma once
// Pieces the tests of the region commands share: a form case with the
// message it expects, the usual checks of the region source and the output
// box after the genome, a run with the dialog's preselection, and the checks
// of the tool's call and of the output that joined the project and opened.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "commands/form.h"
#include "project/items.h"
#include "recording_platform.h"

namespace korvan::testing {

struct FormCase {
  std::function<void(Form&)> fill;
  std::optional<std::string> message;
};

inline void UseExternalRegions(Form& form, const std::string& path) {
  form["RegionFile"].number = 1;
  form["RegionFile"].text = path;
}

// With the genome chosen: no project item selected, an empty external path,
// then an external path without an output.
inline std::vector<FormCase> RegionThenOutputCases(CItem* genome, const std::string& regionPath) {
  const char* noRegions = "Please specify a collection of genomic regions!";
  return {
      {[=](Form& f) { f["Genome"].item = genome; }, noRegions},
      {[=](Form& f) {
         f["Genome"].item = genome;
         UseExternalRegions(f, "");
       },
       noRegions},
      {[=](Form& f) {
         f["Genome"].item = genome;
         UseExternalRegions(f, regionPath);
       },
       "Please specify an output file!"},
  };
}

// The output is the last item of its list, named by its file name, and the
// only table opened.
inline void ExpectAddedAndOpened(const std::vector<CItem*>& items,
                                 const RecordingPlatform& platform, const std::string& output,
                                 const std::string& name, TableKind kind) {
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back()->name, name);
  EXPECT_EQ(items.back()->filePath, output);
  ASSERT_EQ(platform.tables.size(), 1u);
  EXPECT_EQ(platform.tables[0].path, output);
  EXPECT_EQ(platform.tables[0].kind, kind);
  EXPECT_EQ(platform.refreshes, 1);
}

class RegionCommandTest : public CommandTest {
 protected:
  // Makes the genome the default and the regions the current item, opens
  // the form, checks that both are preselected, names the output, lets the
  // test fill the rest and presses OK.
  std::optional<std::string> RunPreselected(int id, CGenomeDatabaseItem* genome, CItem* regions,
                                            const std::string& outputKey, const std::string& output,
                                            const std::function<void(Form&)>& more = {}) {
    project.SetDefaultGenome(genome);
    project.SetCurrentItem(regions);
    return Run(id, [&](Form& form) {
      EXPECT_EQ(form["Genome"].item, genome) << "the default genome is preselected";
      EXPECT_EQ(form["RegionFile"].item, regions) << "the current item is preselected";
      form[outputKey].text = output;
      if (more) more(form);
    });
  }

  // The arguments of the tool's only call. These tools have no working
  // folder of their own: they run in the current one, not the output's.
  std::vector<std::string> OnlyCallOf(const std::string& tool) {
    const auto calls = ToolCalls();
    EXPECT_EQ(calls.size(), 1u);
    if (calls.size() != 1) return {};
    EXPECT_EQ(calls[0].argv0, tools + tool);
    EXPECT_EQ(calls[0].folder + "/", work) << "runs in the current folder";
    return calls[0].arguments;
  }
};

}  // namespace korvan::testing
