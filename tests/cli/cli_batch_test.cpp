/*
 * Tests of the batch verb, which runs the commands of a plan file against a project with a fake
 * matched-control tool. Each test writes a plan into the scratch folder, runs the CLI with a job
 * count and checks the printed results, the project's region items and the tool's command log. The
 * checks cover results kept in plan order under concurrency, failures reported by plan line
 * without stopping later lines, batch with one job matching a loop of single runs, and plan
 * parsing and job-count validation.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "batch_verb.h"
#include "cli_project_fixture.h"
#include "fake_tool_records.h"
#include "scratch_folder.h"

namespace korvan::cli {
namespace {

using korvan::testing::ReadFile;

using Result = korvan::testing::CliResult;

// A project with a genome and a region, and the matched-control tool.
class CliBatch : public korvan::testing::CliProjectTest {
 protected:
  // The output name is joined straight onto the scratch path, and more is appended with no
  // separator, so it must begin with its own space.
  std::string Line(const std::string& output, const std::string& more = {}) const {
    return "get-matched-control-region RegionFile=@peaks.cod OutputFile=" + scratch.path() + output +
           more;
  }
  // Jobs is passed as text so tests can also give invalid counts such as "two".
  Result Batch(const std::string& plan, const std::string& jobs, bool json = false) {
    scratch.Write("plan.txt", plan);
    std::vector<std::string> args = {"--install", install, "-w", workspace, "batch", "plan.txt",
                                     "--jobs", jobs};
    if (json) args.push_back("--json");
    return Call(args);
  }
  // The names of the project's region items, in list order.
  std::vector<std::string> RegionNames() const {
    std::vector<std::string> names;
    std::istringstream in(ReadFile(workspace));
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("item_name=", 0) == 0 && line.find(".cod") != std::string::npos) {
        // 10 is the length of "item_name=", so only the item's name is kept.
        names.push_back(line.substr(10));
      }
    }
    return names;
  }
};

TEST_F(CliBatch, OutputsJoinInPlanOrderWhateverOrderTheRunsEnd) {
  // Every run waits for the last line's output, which that run makes
  // itself: the last line ends first.
  korvan::testing::WriteFakeToolConf(tools,
                                     "outputs=-o\nstdout=ran\nwait_for=" + scratch.path() + "c.cod\n");
  // With three jobs all runs start together, and each waits for c.cod, which only the third run
  // writes.
  const Result run = Batch(Line("a.cod") + "\n" + Line("b.cod") + "\n" + Line("c.cod") + "\n", "3");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "table: COD " + scratch.path() + "a.cod\n1\tget-matched-control-region\tdone\n"
            "table: COD " + scratch.path() + "b.cod\n2\tget-matched-control-region\tdone\n"
            "table: COD " + scratch.path() + "c.cod\n3\tget-matched-control-region\tdone\n");
  EXPECT_EQ(RegionNames(), (std::vector<std::string>{"peaks.cod", "a.cod", "b.cod", "c.cod"}));
  // Each record whole: the header of a run is followed by its own output
  // before the next header.
  const std::string log = ReadFile(scratch.path() + "commands.log");
  std::size_t at = 0;
  for (const char* output : {"a.cod", "b.cod", "c.cod"}) {
    const std::string record = scratch.path() + output + " -n 1 -l 1000 -nr 1\n\nran\n";
    const std::size_t found = log.find(record, at);
    ASSERT_NE(found, std::string::npos) << output << " in\n" << log;
    // Each search starts after the previous match, so the records must appear whole and in the
    // order a, b, c.
    at = found + record.size();
  }
}

TEST_F(CliBatch, AFailedLineIsReportedByNumberAndTheOthersGoOn) {
  korvan::testing::WriteFakeToolConf(tools, "outputs=-o\nfail_call=2\nfail_exit=4\n");
  const std::string plan = Line("a.cod") + "\n# the second run fails\n" + Line("b.cod") + "\n" +
                           "no-such-command X=1\n\n" + Line("d.cod") + "\n";
  const Result run = Batch(plan, "1", true);
  EXPECT_EQ(run.status, 1);
  std::vector<std::pair<int, std::string>> statuses;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    const auto document = nlohmann::json::parse(line);
    statuses.emplace_back(document["line"].get<int>(), document["status"].get<std::string>());
  }
  // The unknown command is "invalid", not "failed", and the run after it still completes.
  EXPECT_EQ(statuses, (std::vector<std::pair<int, std::string>>{
                          {1, "done"}, {3, "failed"}, {4, "invalid"}, {6, "done"}}));
  EXPECT_NE(run.err.find("line 3: The command failed (exit status 4)"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("line 4: korvan-cli: no command no-such-command"), std::string::npos)
      << run.err;
  // b.cod is missing because its run failed, so only successful runs add region items.
  EXPECT_EQ(RegionNames(), (std::vector<std::string>{"peaks.cod", "a.cod", "d.cod"}));
}

// The log without its time stamps, which differ between two runs.
std::string Untimed(const std::string& log) {
  // The pattern matches " >> " followed by a clock time and a written date.
  return std::regex_replace(log, std::regex(" >> \\d\\d:\\d\\d:\\d\\d [A-Za-z]+, [A-Za-z]+ \\d\\d, \\d{4}"),
                            " >> TIME");
}

TEST_F(CliBatch, OneJobAtATimeIsALoopOfRun) {
  korvan::testing::WriteFakeToolConf(tools, "outputs=-o\nstdout=made it\n");
  const std::string initial = ReadFile(workspace);
  // The second line takes the first one's output as its region file, and
  // the third leaves out a value the earlier lines' settings supply.
  const std::vector<std::vector<std::string>> lines = {
      {"get-matched-control-region", "RegionFile=@peaks.cod", "OutputFile=" + scratch.path() + "a.cod",
       "RegionLength=300"},
      {"get-matched-control-region", "RegionFile=@a.cod", "OutputFile=" + scratch.path() + "b.cod"},
      {"get-matched-control-region", "RegionFile=@b.cod", "OutputFile=" + scratch.path() + "c.cod"},
  };
  std::string plan;
  std::string loopOut;
  for (const auto& words : lines) {
    // Each line goes through its own run call, so settings saved by one line are in place for the
    // next.
    std::vector<std::string> args = {"--install", install, "-w", workspace, "run"};
    args.insert(args.end(), words.begin(), words.end());
    const Result run = Call(args);
    ASSERT_EQ(run.status, 0) << run.err;
    loopOut += run.out;
    for (const std::string& word : words) plan += word + " ";
    plan += "\n";
  }
  const std::string loopWorkspace = ReadFile(workspace);
  const std::string loopSettings = ReadFile(workspace + ".dd");
  const std::string loopLog = Untimed(ReadFile(scratch.path() + "commands.log"));

  std::filesystem::remove(workspace + ".dd");
  std::filesystem::remove(scratch.path() + "commands.log");
  // Clearing the settings and log and writing the starting project back lets the batch start from
  // the state the loop began with.
  scratch.Write("p.kvs", initial);
  const Result batch = Batch(plan, "1");
  ASSERT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(ReadFile(workspace), loopWorkspace);
  EXPECT_EQ(ReadFile(workspace + ".dd"), loopSettings);
  EXPECT_EQ(Untimed(ReadFile(scratch.path() + "commands.log")), loopLog);
  // The setting given only on the first line persists, which is what lets the third line leave
  // RegionLength out.
  EXPECT_NE(loopSettings.find("RegionLength=300"), std::string::npos);
}

TEST_F(CliBatch, PlanLinesAndUsage) {
  // Comment and blank lines are dropped but still counted. Leading spaces, the carriage return and
  // the quotes around a value are removed.
  const auto plan = ReadPlan("# note\n\n  run-a X=\"two words\"\r\nrun-b\n");
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_EQ(plan[0].number, 3);
  EXPECT_EQ(plan[0].words, (std::vector<std::string>{"run-a", "X=two words"}));
  EXPECT_EQ(plan[1].number, 4);
  // A zero, non-numeric or negative job count is a usage error with status 2.
  for (const char* jobs : {"0", "two", "-1"}) {
    EXPECT_EQ(Batch(Line("a.cod"), jobs).status, 2) << jobs;
  }
}

}  // namespace
}  // namespace korvan::cli
