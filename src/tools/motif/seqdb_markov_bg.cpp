// seqdb_markov_bg: the genome's local Markov background, a folder in the
// layout of formats/markov_folder.h, from a sequence folder. The folder
// (-o, named S<step>_W<window>_ORDER<k> by convention) is created when
// missing. Each chromosome's windows take 4^(k+1) counts of 4 bytes per
// step, so a step of 1000 bases or more suits a large genome.

#include <filesystem>
#include <memory>
#include <vector>

#include "formats/format_error.h"
#include "formats/markov_folder.h"
#include "formats/sequence_folder.h"
#include "motif/motif_tools.h"
#include "output_file.h"

namespace korvan::tools {

namespace {

std::int64_t PositiveOption(const ParsedOptions& options, const char* name) {
  const std::int64_t value = IntegerOption(options, name, 0);
  if (value < 1) throw UsageError(std::string("option -") + name + " takes a number of bases of at least 1");
  return value;
}

void Run(const ParsedOptions& options) {
  const std::string& genome = options.value("d");
  const std::string& folder = options.value("o");
  formats::MarkovLayout layout;
  layout.order = static_cast<int>(IntegerOption(options, "b", 0));
  if (layout.order < 0 || layout.order > formats::kMaxMarkovOrder) {
    throw UsageError("option -b takes an order from 0 to " + std::to_string(formats::kMaxMarkovOrder));
  }
  layout.step = PositiveOption(options, "s");
  layout.window = PositiveOption(options, "w");
  const std::vector<formats::Chromosome> chromosomes = formats::ReadChromosomes(genome);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw formats::FormatError(folder, 0, "cannot create the folder: " + error.message());
  std::vector<std::unique_ptr<OutputFile>> outputs;
  std::vector<double> totals(layout.words());
  std::string bases;
  for (const formats::Chromosome& chromosome : chromosomes) {
    const formats::SequenceFile file(genome, chromosome);
    file.Read(0, chromosome.length, bases);
    formats::CountWords(bases, layout.order, totals);
    outputs.push_back(std::make_unique<OutputFile>(
        formats::InFolder(folder, chromosome.name + formats::kMarkovCountExtension)));
    formats::WriteWindowCounts(outputs.back()->writer(), formats::CountWindows(bases, layout));
  }
  outputs.push_back(std::make_unique<OutputFile>(formats::InFolder(folder, formats::kMarkovGenomeFile)));
  formats::WriteGenomeCounts(outputs.back()->writer(), layout, totals);
  // The model file last: a folder without it is no background.
  outputs.push_back(std::make_unique<OutputFile>(formats::InFolder(folder, formats::kMarkovModelFile)));
  formats::WriteMarkovLayout(outputs.back()->writer(), layout);
  std::vector<OutputFile*> all;
  for (const auto& output : outputs) all.push_back(output.get());
  CommitAll(all);
  Say("background of order " + std::to_string(layout.order) + " for " + std::to_string(chromosomes.size()) +
      " chromosomes in " + folder);
}

}  // namespace

Tool MarkovBackgroundTool() {
  return {"seqdb_markov_bg",
          "the genome's local Markov background from a sequence folder",
          {{{"d", "FOLDER", "the genome sequence folder", true},
            {"o", "FOLDER", "the background folder to write (S<step>_W<window>_ORDER<k>)", true},
            {"b", "ORDER", "the order of the Markov chain, 0 to 8", true},
            {"s", "STEP", "one window every STEP bases", true},
            {"w", "WINDOW", "the bases each window counts", true}}},
          Run};
}

}  // namespace korvan::tools
