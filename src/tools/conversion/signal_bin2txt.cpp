// signal_bin2txt: a BAR signal as text, one point a line: chr, position,
// value (after a "#" header line), sequences in the file's order.

#include "conversion/conversion_tools.h"
#include "formats/bar.h"
#include "output_file.h"

namespace korvan::tools {

namespace {

void Run(const ParsedOptions& options) {
  const auto bar = formats::ReadBar(options.value("i"));
  OutputFile output(options.value("o"));
  auto& out = output.writer();
  out.Write("#chr\tpos\tvalue\n");
  std::size_t points = 0;
  for (const auto& sequence : bar.sequences) {
    for (std::size_t i = 0; i < sequence.positions.size(); ++i) {
      out.Write(sequence.name);
      out.Put('\t');
      out.WriteInt(sequence.positions[i]);
      out.Put('\t');
      out.WriteFloat(sequence.values[i]);
      out.Put('\n');
    }
    points += sequence.positions.size();
  }
  output.Commit();
  Say(std::to_string(points) + " points of " + std::to_string(bar.sequences.size()) + " sequences written");
}

}  // namespace

Tool SignalBinToTxtTool() {
  return {"signal_bin2txt", "BAR signal -> TXT (chr, position, value)",
          {{InputOption("BAR signal file"), OutputOption("text file")}}, Run};
}

}  // namespace korvan::tools
