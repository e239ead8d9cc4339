// Mistal run as a process on a few short sequences, each holding a module
// of two planted words on either strand: with a fixed seed both words come
// out as motifs, their sites and modules are reported, the count matrices
// are written as MAT files, and the thread count changes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tool_process.h"

namespace korvan::tools::test {
namespace {

constexpr const char* kFirst = "TGACTCAG";
constexpr const char* kSecond = "CCAATCGG";
constexpr std::size_t kSequences = 10, kLength = 120;

std::string Complement(const std::string& bases) {
  std::string other(bases.rbegin(), bases.rend());
  for (char& b : other) b = b == 'A' ? 'T' : b == 'C' ? 'G' : b == 'G' ? 'C' : 'A';
  return other;
}

struct Planted {
  std::string fasta;
  std::vector<std::string> sites;  // "sN START STRAND" for each word planted
};

// Random bases with both words 20 to 40 bases apart; strands and order drawn.
Planted PlantModules() {
  std::mt19937 random(5);
  Planted planted;
  for (std::size_t s = 0; s < kSequences; ++s) {
    std::string bases(kLength, 'A');
    for (char& b : bases) b = "ACGT"[random() % 4];
    const std::size_t first = 10 + random() % 30, second = first + 8 + 20 + random() % 21;
    const bool swap = random() % 2 == 1;
    const std::string name = "s" + std::to_string(s + 1);
    for (const auto& [at, word] : {std::pair{first, swap ? kSecond : kFirst}, std::pair{second, swap ? kFirst : kSecond}}) {
      const bool reverse = random() % 2 == 1;
      bases.replace(at, 8, reverse ? Complement(word) : std::string(word));
      planted.sites.push_back(name + " " + std::to_string(at + 1) + (reverse ? " -" : " +"));
    }
    planted.fasta += ">" + name + "\n" + bases + "\n";
  }
  return planted;
}

std::vector<std::string> Arguments(const ScratchFolder& folder, const std::string& threads) {
  return {"-i", folder / "in.fa", "-o", folder / "out.txt", "-n", "300", "-c", "0.5", "-r", "1", "-K", "2",
          "-L", "80", "-w", "6", "-W", "12", "-b", "0", "-t", threads};
}

TEST(ModuleDiscovery, FindsBothPlantedWordsAndTheirModules) {
  ScratchFolder folder;
  const Planted planted = PlantModules();
  WriteFile(folder / "in.fa", planted.fasta);
  const ToolRun run = RunTool("Mistal", Arguments(folder, "2"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("seed 29"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("chain 2: iteration 300 of 300"), std::string::npos) << run.output;
  const std::string report = ReadFile(folder / "out.txt");

  // Each word shares six bases in a row with some motif's consensus, on
  // either strand.
  std::vector<std::string> consensus;
  for (const auto& row : Rows(report)) {
    if (!row.empty() && row[0].rfind(">motif", 0) == 0) consensus.push_back(row.back().substr(10));
  }
  ASSERT_EQ(consensus.size(), 2U) << report;
  for (const std::string word : {kFirst, kSecond}) {
    bool found = false;
    for (const std::string& c : consensus) {
      for (const std::string& w : {word, Complement(word)}) {
        for (std::size_t at = 0; at + 6 <= w.size(); ++at) found |= c.find(w.substr(at, 6)) != std::string::npos;
      }
    }
    EXPECT_TRUE(found) << word << " not among " << consensus[0] << " " << consensus[1];
  }

  // Most planted sites are reported where they were planted, within the
  // columns a motif may have grown by, and most sequences get a module.
  struct Reported {
    std::string sequence;
    int start, end;
  };
  std::vector<Reported> reported;
  std::size_t modules = 0;
  for (const auto& row : Rows(report)) {
    if (row.size() == 7) reported.push_back({row[0], std::stoi(row[2]), std::stoi(row[3])});
    if (row.size() == 5) ++modules;
  }
  std::size_t found = 0;
  for (const std::string& site : planted.sites) {
    const std::string name = site.substr(0, site.find(' '));
    const int start = std::stoi(site.substr(name.size() + 1));
    found += std::any_of(reported.begin(), reported.end(), [&](const Reported& r) {
      return r.sequence == name && r.start <= start + 3 && r.end >= start + 4;
    });
  }
  EXPECT_GE(found, planted.sites.size() * 3 / 4) << report;
  EXPECT_GE(modules, kSequences * 3 / 4) << report;

  // The MAT files hold the reported matrices, one row a position.
  for (const char* matrix : {"out.txt_1.mat", "out.txt_2.mat"}) {
    const auto rows = Rows(ReadFile(folder / matrix));
    EXPECT_GE(rows.size(), 6U) << matrix;
  }
}

TEST(ModuleDiscovery, OneThreadWritesWhatTwoDo) {
  ScratchFolder folder;
  WriteFile(folder / "in.fa", PlantModules().fasta);
  std::vector<std::string> outputs;
  for (const char* threads : {"1", "2"}) {
    std::vector<std::string> arguments = Arguments(folder, threads);
    arguments[5] = "40";  // fewer iterations: only the sameness is tested
    ASSERT_EQ(RunTool("Mistal", arguments).status, 0);
    outputs.push_back(ReadFile(folder / "out.txt") + ReadFile(folder / "out.txt_1.mat"));
  }
  EXPECT_EQ(outputs[0], outputs[1]);
}

TEST(ModuleDiscovery, RefusesWidthsTheWrongWayRound) {
  ScratchFolder folder;
  WriteFile(folder / "in.fa", PlantModules().fasta);
  std::vector<std::string> arguments = Arguments(folder, "1");
  arguments[15] = "12";
  arguments[17] = "6";
  const ToolRun run = RunTool("Mistal", arguments);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("options -w and -W"), std::string::npos) << run.output;
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"in.fa"});
}

}  // namespace
}  // namespace korvan::tools::test
