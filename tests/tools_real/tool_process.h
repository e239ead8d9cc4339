#pragma once
// Runs the built korvan-tools as its own process, as the workbench does,
// and gives its exit status and standard output; and the scratch folder
// each test writes its outputs into.

#include <filesystem>
#include <string>
#include <vector>

namespace korvan::tools::test {

struct ToolRun {
  int status = -1;     // exit status; 128 + N when signal N ended it
  std::string output;  // standard output
};

// PROGRAM ARGUMENTS...; PROGRAM defaults to the built korvan-tools.
ToolRun RunProgram(const std::vector<std::string>& arguments,
                   const std::string& program = KORVAN_TOOLS);
// korvan-tools TOOL ARGUMENTS...
ToolRun RunTool(const std::string& tool, const std::vector<std::string>& arguments);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& content);
// The data rows of a COD or report, "#" lines left out, each cut at tabs.
std::vector<std::vector<std::string>> Rows(const std::string& text);
// A fixture of tests/data/tools.
std::string Fixture(const std::string& name);

// A fresh folder, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // The names of the files in it, sorted.
  std::vector<std::string> Files() const;

 private:
  std::filesystem::path path_;
};

// A genome folder's chrlist.txt and chrlen.txt in FOLDER.
void Genome(const ScratchFolder& folder, const std::string& list, const std::string& lengths);

}  // namespace korvan::tools::test
