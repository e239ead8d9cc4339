// tsvsort SOURCE TARGET: a tiling TXT file (a "#" header naming the arrays,
// then chr, position, values) sorted by chromosome, then position. The
// header lines at the top stay on top; blank lines are left out.

#include "formats/line_reader.h"
#include "output_file.h"
#include "sorting/line_sorter.h"
#include "sorting/sorting_tools.h"

namespace korvan::tools {

namespace {

void Run(const ParsedOptions& options) {
  const std::string& source = options.operands()[0];
  const std::string& target = options.operands()[1];
  formats::LineReader lines(source);
  OutputFile output(target);
  LineSorter sorter(FolderOfPath(target), SortBudget(options));
  std::string_view line;
  bool inHeader = true;
  std::uint64_t count = 0;
  while (lines.Next(line)) {
    if (line.empty()) continue;
    if (inHeader && line.front() == '#') {
      output.writer().Write(line);
      output.writer().Put('\n');
      continue;
    }
    inHeader = false;
    sorter.Add(line);
    ++count;
  }
  sorter.WriteSorted(output.writer());
  output.Commit();
  Say(std::to_string(count) + " lines sorted");
}

}  // namespace

Tool TilingSortTool() {
  return {"tsvsort", "tiling TXT file sorted by chromosome, then position",
          {{SortBudgetOption()}, {"SOURCE", "TARGET"}}, Run};
}

}  // namespace korvan::tools
