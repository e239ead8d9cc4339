#pragma once
// Sorts text lines in the order of line_order.h within a memory budget.
// Lines are gathered until the budget is spent, then sorted and written as
// a run to a temporary file in the output's folder; at the end the runs
// are merged. The run files are removed as soon as they are created (only
// their open descriptors keep them), so a cancelled or failed sort leaves
// none behind.
//
//   LineSorter sorter(folderOfOutput, budget);
//   while (...) sorter.Add(line);
//   sorter.WriteSorted(out);

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::formats {
class FileWriter;
}

namespace korvan::tools {

inline constexpr std::uint64_t kDefaultSortBudget = std::uint64_t{1} << 30;

class LineSorter {
 public:
  // FOLDER holds the run files ("" for the working folder); BUDGET is the
  // memory in bytes the lines and their keys may take.
  LineSorter(std::string folder, std::uint64_t budget);
  ~LineSorter();
  LineSorter(const LineSorter&) = delete;
  LineSorter& operator=(const LineSorter&) = delete;

  // LINE without its line end; copied.
  void Add(std::string_view line);
  // Every line added, sorted, each followed by '\n'.
  void WriteSorted(formats::FileWriter& out);

  std::size_t runCount() const { return runs_.size(); }

 private:
  struct Entry;
  class Run;
  void SortChunk();
  void WriteChunk(formats::FileWriter& out) const;
  void SpillChunk();
  // The runs from FIRST to the last, in order, merged into OUT.
  void MergeRuns(formats::FileWriter& out, std::size_t first);

  std::string folder_;
  std::uint64_t dataBudget_, entryBudget_;
  std::vector<char> data_;
  std::vector<Entry> entries_;
  std::vector<std::unique_ptr<Run>> runs_;
};

}  // namespace korvan::tools
