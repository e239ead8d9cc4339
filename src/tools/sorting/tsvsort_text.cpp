// tsvsort_text [-I] [-o N] [-s N] ALN: the reads of an ALN file sorted by
// chromosome, then position, into ALN.sort. Without -I only chr, position
// and strand are kept (a count column is dropped). -s adds N to every
// position, -o adds N to the positions of reverse reads (the read length,
// for files that give a reverse read by its leftmost base); a read moved
// before position 1 is dropped and counted.

#include "formats/fields.h"
#include "formats/line_reader.h"
#include "output_file.h"
#include "sorting/line_sorter.h"
#include "sorting/sorting_tools.h"

namespace korvan::tools {

namespace {

constexpr std::size_t kReadColumns = 3;

void Run(const ParsedOptions& options) {
  const std::string& input = options.operands()[0];
  const bool keepValues = options.has("I");
  const std::int64_t allOffset = IntegerOption(options, "s", 0);
  const std::int64_t reverseOffset = IntegerOption(options, "o", 0);
  const bool moves = allOffset != 0 || reverseOffset != 0;

  formats::LineReader lines(input);
  const std::string target = input + ".sort";
  OutputFile output(target);
  LineSorter sorter(FolderOfPath(target), SortBudget(options));
  std::vector<std::string_view> fields;
  std::string moved;
  std::string_view line;
  std::uint64_t count = 0, beforeStart = 0;
  while (lines.Next(line)) {
    if (line.empty()) continue;
    if (!moves && keepValues) {
      sorter.Add(line);
      ++count;
      continue;
    }
    formats::SplitTabs(line, fields);
    if (fields.size() < kReadColumns) lines.Fail("a read needs the columns chr, position and strand");
    std::int64_t position = 0;
    if (moves) {
      if (!formats::ParseInt(fields[1], position)) lines.Fail("the position must be a whole number");
      if (fields[2] != "+" && fields[2] != "-") lines.Fail("the strand must be + or -");
      position += allOffset + (fields[2] == "-" ? reverseOffset : 0);
      if (position < 1) {
        ++beforeStart;
        continue;
      }
    }
    moved.assign(fields[0]);
    moved += '\t';
    moved += moves ? std::to_string(position) : std::string(fields[1]);
    const std::size_t kept = keepValues ? fields.size() : kReadColumns;
    for (std::size_t i = 2; i < kept; ++i) {
      moved += '\t';
      moved += fields[i];
    }
    sorter.Add(moved);
    ++count;
  }
  sorter.WriteSorted(output.writer());
  output.Commit();
  Say(std::to_string(count) + " reads sorted" +
      (beforeStart > 0 ? ", " + std::to_string(beforeStart) + " moved before position 1 and dropped" : ""));
}

}  // namespace

Tool AlignmentSortTool() {
  return {"tsvsort_text", "ALN reads sorted by chromosome, then position, into ALN.sort",
          {{{"I", "", "keep the columns after the strand (the count)"},
            {"o", "N", "add N to the position of every reverse read"},
            {"s", "N", "add N to every position"},
            SortBudgetOption()},
           {"ALN"}},
          Run};
}

}  // namespace korvan::tools
