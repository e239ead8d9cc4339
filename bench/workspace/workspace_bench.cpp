// Opening and saving a large workspace: the time must grow linearly with its
// size. Writes a workspace of N COD items and N/100 genome databases, opens
// and saves it, then does the same ten times larger and prints the ratio.
//
//   build/bin/workspace_bench [folder]

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform.h"
#include "project/project.h"

namespace {

// Every prompt is answered with a refusal or nothing, so opening and saving never wait on a user,
// and messages go to stderr, where they stay apart from the timings printed on stdout.
struct SilentPlatform : korvan::Platform {
  void message(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  bool askYesNo(const std::string&) override { return false; }
  std::vector<std::string> openFiles(const std::string&, const std::string&, bool) override {
    return {};
  }
  std::optional<std::string> saveFile(const std::string&, const std::string&, bool,
                                      const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> chooseFolder(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  bool copyToClipboard(const std::string&) override { return false; }
  bool shellOpen(const std::string&) override { return false; }
  bool openUrl(const std::string&) override { return false; }
  bool launchHidden(const std::string&, const std::vector<std::string>&,
                    const std::string&) override {
    return false;
  }
  void openTable(const std::string&, korvan::TableKind, korvan::CKorvanProject&) override {}
  void openText(const std::string&) override {}
  void refreshViews(korvan::CKorvanProject&) override {}
};

// Builds one genome database item with three annotation entries and two background entries, headed
// by the running item number; for example, GenomeSection(4, 5) starts "[item5]" and names the item
// genome4.
std::string GenomeSection(int n, int section) {
  std::string s = "[item" + std::to_string(section) + "]\ntype=genomedatabase\n";
  s += "item_name=genome" + std::to_string(n) + "\nsetdefault=0\nspecies=s\nassembly=a\n";
  s += "database_path=/g/genome" + std::to_string(n) + "/\nseq_path=\n";
  s += "annot_path=annotation\nannot_num=3\n";
  for (int i = 1; i <= 3; ++i) {
    s += "annot_setdefault_" + std::to_string(i) + "=0\nannot_type_" + std::to_string(i) +
         "=refgene\nannot_file_" + std::to_string(i) + "=ref" + std::to_string(i) + ".txt\n";
  }
  s += "bg_path=markovbg\nbg_num=2\n";
  for (int i = 1; i <= 2; ++i) {
    const std::string k = std::to_string(i);
    s += "bg_setdefault_" + k + "=0\nbg_s_" + k + "=1\nbg_w_" + k + "=2\nbg_o_" + k +
         "=3\nbg_folder_" + k + "=m" + k + "\n";
  }
  return s;
}

// Genomes come first, one per 100 COD items by integer division (10,000 gives 100), then the COD
// items, and section keeps counting across both, so the items are numbered 1 to cods + cods/100
// without a gap.
std::string WriteWorkspace(const std::string& folder, int cods) {
  const std::string path = folder + "/bench_" + std::to_string(cods) + ".kvs";
  // The stream is closed when the function returns, so the file is complete before Measure opens
  // it.
  std::ofstream out(path);
  int section = 0;
  for (int g = 0; g < cods / 100; ++g) out << GenomeSection(g, ++section);
  for (int i = 0; i < cods; ++i) {
    out << "[item" << ++section << "]\ntype=cod\nitem_name=peaks" << i
        << ".cod\nfile_path=/data/run/peaks" << i << ".cod\n";
  }
  return path;
}

// Milliseconds to open, and to save, the workspace (best of three).
std::pair<double, double> Measure(const std::string& path) {
  // Both start far above any real time, so the first round's times always replace them in the min
  // below.
  double open = 1e300, save = 1e300;
  for (int round = 0; round < 3; ++round) {
    // Each round gets a newly built platform and project, so no round works on a project another
    // round has filled.
    SilentPlatform platform;
    korvan::CKorvanProject project(platform);
    const auto t0 = std::chrono::steady_clock::now();
    project.OpenWorkspace(path);
    const auto t1 = std::chrono::steady_clock::now();
    // The copy goes to a separate path, so the workspace that was written stays unchanged and
    // every round opens the same file.
    project.SaveWorkspace(path + ".saved");
    const auto t2 = std::chrono::steady_clock::now();
    // Keeping the smallest of three rounds lessens the noise from caches and other processes.
    open = std::min(open, std::chrono::duration<double, std::milli>(t1 - t0).count());
    save = std::min(save, std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  return {open, save};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "/tmp";
  // The second workspace is ten times the first in both COD items and genomes, so a ratio near 10
  // below means the time grows linearly.
  const auto small = Measure(WriteWorkspace(folder, 10000));
  const auto large = Measure(WriteWorkspace(folder, 100000));
  std::printf("10,000 COD + 100 genomes:    open %8.1f ms  save %8.1f ms\n", small.first,
              small.second);
  std::printf("100,000 COD + 1,000 genomes: open %8.1f ms  save %8.1f ms\n", large.first,
              large.second);
  // For example, opening in 40 ms and then in 400 ms prints 10.00; a value well above 10 means the
  // work grows faster than the size.
  std::printf("ratio (10x size):            open %8.2f     save %8.2f\n", large.first / small.first,
              large.second / small.second);
  // The result is always 0; the ratio is read by a person, not checked here.
  return 0;
}
