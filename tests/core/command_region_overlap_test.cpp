/*
 * Tests the region overlap summary command, which sends two or more COD files to one fake tool as
 * a single blank-separated -i word, preceded by their count (-n) and followed by an output title
 * (-o) and a minimum overlap (-p). SetUp installs the tool, declaring three companion outputs
 * derived from the title, and adds two COD items, b before a, under the scratch root. A passing
 * run adds the companions as text items and opens only the counts file. Other tests check the word
 * count, the clamping of the overlap, the refusal of existing files whose paths hold blanks, and
 * the order of the input and output checks.
 */
#include "command_fixture.h"
#include "commands/command_ids.h"

namespace korvan {
namespace {

using testing::CommandTest;

class RegionOverlap : public CommandTest {
 protected:
  // Set in SetUp and used by the tests as selectable list entries.
  CItem* a = nullptr;
  CItem* b = nullptr;

  void SetUp() override {
    CommandTest::SetUp();
    // Its counts and the overlaps of each of two inputs, named by the title.
    InstallTool("interval_overlap", "outputs=-o\ncompanions=.counts,.overlap1,.overlap2\n");
    // Paths without blanks: the tool splits its input list at blanks. Added
    // out of name order, so the list's own order shows.
    b = AddRegions("b.cod");
    a = AddRegions("a.cod");
  }

  // Each file holds a single COD line; the new item is taken as the COD list's last entry.
  CItem* AddRegions(const std::string& name) {
    const std::string path = scratch.Write(name, "r1\tchr1\t100\t200\t+\n");
    project.AddOutputItem(types::COD, 1, name, path);
    return project.RegionsCOD().back();
  }
};

// Although the selection is {b, a}, -i lists a then b. The overlap is formatted with six decimals,
// and each companion item is named from the title's last part plus its suffix.
TEST_F(RegionOverlap, RunsWithoutWorkingFolderAndAddsCountsAndOverlaps) {
  const std::string title = scratch.Folder("out dir") + "ov";
  EXPECT_EQ(Run(cmd::GetRegionOverlapSummary, [&](Form& form) {
              EXPECT_TRUE(form["Inputs"].selection.empty()) << "nothing is preselected";
              form["Inputs"].selection = {b, a};
              form["OutputFile"].text = title;
            }),
            std::nullopt);

  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv0, tools + "interval_overlap");
  // This log is the current folder's, unlike the converters, which log in the output's folder.
  EXPECT_NE(korvan::testing::ReadFile(work + "commands.log").find("interval_overlap\" -n 2 -i "),
            std::string::npos)
      << "logged in the current folder, not the output's";
  EXPECT_EQ(calls[0].arguments,
            (std::vector<std::string>{"-n", "2", "-i", a->filePath + " " + b->filePath, "-o", title,
                                      "-p", "0.000000"}));

  std::vector<std::string> names;
  for (const CItem* item : project.TextTables()) names.push_back(item->name + " " + item->filePath);
  EXPECT_EQ(names, (std::vector<std::string>{"ov.counts " + title + ".counts",
                                             "ov.overlap1 " + title + ".overlap1",
                                             "ov.overlap2 " + title + ".overlap2"}));
  // Only the .counts companion is opened, as a TXT table.
  ASSERT_EQ(platform.tables.size(), 1u);
  EXPECT_EQ(platform.tables[0].path, title + ".counts");
  EXPECT_EQ(platform.tables[0].kind, TableKind::TXT);
}

TEST_F(RegionOverlap, CountsInputWordsAndClampsTheOverlap) {
  struct Case {
    bool selectA;
    std::string external;
    double minOverlap;
    std::string count, list, overlap;  // the values after -n, -i and -p
  };
  const std::vector<Case> cases = {
      // Only the ends of the whole list are trimmed.
      {true, " /x/c.cod\t/x/d.cod \n", 0.25, "3", a->filePath + "  /x/c.cod\t/x/d.cod", "0.250000"},
      {false, "/x/c.cod /x/d.cod", 1.5, "2", "/x/c.cod /x/d.cod", "1.000000"},
      {false, "/x/c.cod /x/d.cod", -0.5, "2", "/x/c.cod /x/d.cod", "0.000000"},
      // Typed words that name no file count one by one, as the tool reads them.
      {false, "/x/my c.cod", 0, "2", "/x/my c.cod", "0.000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.external);
    EXPECT_EQ(Run(cmd::GetRegionOverlapSummary,
                  [&](Form& f) {
                    if (c.selectA) f["Inputs"].selection = {a};
                    f["ExternalFiles"].text = c.external;
                    f["MinOverlap"].real = c.minOverlap;
                    f["OutputFile"].text = work + "ov";
                  }),
              std::nullopt);
    EXPECT_EQ(ToolCalls().back().arguments,
              (std::vector<std::string>{"-n", c.count, "-i", c.list, "-o", work + "ov", "-p",
                                        c.overlap}));
  }
}

TEST_F(RegionOverlap, RefusesAChosenFileWhosePathHoldsABlank) {
  // A real file in the scratch root whose name holds a blank.
  const std::string picked = scratch.Write("my c.cod", "r1\tchr1\t100\t200\t+\n");
  CItem* blank = AddCod("in work.cod");  // its folder is "work dir"
  const std::string refusal = "Paths with blanks cannot be passed to the overlap tool: ";
  struct Case {
    std::function<void(Form&)> fill;
    std::string message;
  };
  // The refusal names the first offending path, with surrounding blanks, tabs and line breaks
  // trimmed; b's path, which has no blank, passes.
  const std::vector<Case> cases = {
      // Alone it would count as two inputs.
      {[&](Form& f) { f["Inputs"].selection = {blank}; }, refusal + blank->filePath},
      // As the picker fills the box: each path followed by a blank.
      {[&](Form& f) {
         f["Inputs"].selection = {a};
         f["ExternalFiles"].text = b->filePath + " " + picked + " ";
       },
       refusal + picked},
      {[&](Form& f) { f["ExternalFiles"].text = "\t" + picked + "\r\n"; }, refusal + picked},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(cmd::GetRegionOverlapSummary,
                  [&](Form& f) {
                    c.fill(f);
                    f["OutputFile"].text = work + "ov";
                  }),
              c.message);
  }
  EXPECT_TRUE(ToolCalls().empty());
}

// Blank-only text counts as no input; one input is refused before the output is checked.
TEST_F(RegionOverlap, ChecksInOrder) {
  struct Case {
    std::function<void(Form&)> fill;
    std::string message;
  };
  const std::vector<Case> cases = {
      {[](Form&) {}, "Please specify input files!"},
      {[](Form& f) { f["ExternalFiles"].text = " \t "; }, "Please specify input files!"},
      {[&](Form& f) { f["Inputs"].selection = {a}; }, "Please specify at least two input files!"},
      {[&](Form& f) { f["Inputs"].selection = {a, b}; }, "Please specify an output file!"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(cmd::GetRegionOverlapSummary, c.fill), c.message);
  EXPECT_TRUE(ToolCalls().empty());
}

}  // namespace
}  // namespace korvan
