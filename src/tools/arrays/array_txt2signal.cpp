// array_txt2signal: a tiling table (chr, pos, one value column per array)
// as a BAR tiling dataset: one BAR per array, TITLE_ARRAY.bar, in the
// folder -d, and the dataset's workspace file -o there, which the workbench
// merges. Rows may come in any order: each chromosome's probes are sorted
// by position (ties in file order).

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>

#include "arrays/array_groups.h"
#include "arrays/array_tools.h"
#include "arrays/value_table.h"
#include "formats/bar.h"
#include "formats/fields.h"
#include "formats/format_error.h"
#include "formats/workspace_writer.h"
#include "output_file.h"

namespace korvan::tools {

namespace {

// The row keeps the link back to each array's value after sorting by position.
struct Probe {
  std::size_t row;
  std::int32_t position;
};

// Each chromosome's probes in order of position, chromosomes in the order
// they first appear.
std::vector<std::pair<std::string, std::vector<Probe>>> ProbesByChromosome(const ValueTable& table,
                                                                         const std::string& path) {
  // Chromosomes stay in first-seen order; the map only finds a chromosome's slot by name.
  std::vector<std::pair<std::string, std::vector<Probe>>> chromosomes;
  std::map<std::string, std::size_t, std::less<>> index;
  for (std::size_t row = 0; row < table.rows(); ++row) {
    const std::string& text = table.leading[row];
    const std::size_t tab = text.find('\t');
    std::int64_t position = 0;
    // Positions must be 1 to INT32_MAX to fit the BAR's 32-bit positions; an empty chromosome or a
    // bad position throws with the line number.
    if (tab == 0 || !formats::ParseInt(std::string_view(text).substr(tab + 1), position) || position < 1 ||
        position > INT32_MAX) {
      throw formats::FormatError(path, table.lineNumbers[row], "expected a chromosome and a position >= 1");
    }
    const std::string chromosome = text.substr(0, tab);
    // emplace inserts only a new name, and only then is a new chromosome appended.
    auto [at, added] = index.emplace(chromosome, chromosomes.size());
    if (added) chromosomes.emplace_back(chromosome, std::vector<Probe>{});
    chromosomes[at->second].second.push_back({row, static_cast<std::int32_t>(position)});
  }
  for (auto& [name, probes] : chromosomes) {
    // The stable sort keeps probes with equal positions in file order.
    std::stable_sort(probes.begin(), probes.end(),
                     [](const Probe& a, const Probe& b) { return a.position < b.position; });
  }
  return chromosomes;
}

// The arrays' names: from the header, else array1, array2, ...; made fit
// for file names and unique.
std::vector<std::string> ArrayNames(const ValueTable& table) {
  std::vector<std::string> names;
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    std::string name = c < table.columnNames.size() && !table.columnNames[c].empty()
                           ? FileSafeName(table.columnNames[c])
                           : "array" + std::to_string(c + 1);
    while (std::find(names.begin(), names.end(), name) != names.end()) name += "_" + std::to_string(c + 1);
    names.push_back(name);
  }
  return names;
}

std::string FolderWithSlash(const std::string& folder) {
  // An empty -d means the current folder; the trailing slash lets file names be appended directly.
  std::string absolute = std::filesystem::absolute(folder.empty() ? "." : folder).lexically_normal().string();
  if (absolute.back() != '/') absolute += '/';
  return absolute;
}

std::string TitleOf(const std::string& fileName) {
  const std::string name = std::filesystem::path(fileName).filename().string();
  const std::size_t dot = name.rfind('.');
  // Drops only the last extension, and keeps a name starting with its only dot whole:
  // "out/run.kvs" gives "run", ".kvs" stays ".kvs".
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

void Run(const ParsedOptions& options) {
  const std::string& input = options.value("i");
  const std::string folder = FolderWithSlash(options.value("d"));
  // The workspace file is always put in the folder; only the file-name part of -o is used.
  const std::string workspacePath = folder + std::filesystem::path(options.value("o")).filename().string();
  const std::string title = TitleOf(options.value("o"));

  // Two leading columns: chromosome and position.
  const ValueTable table = ReadValueTable(input, 2);
  if (table.rows() == 0) throw formats::FormatError(input, 0, "no probe rows");
  const auto chromosomes = ProbesByChromosome(table, input);
  const auto names = ArrayNames(table);
  const auto groups = GroupsByReplicateName(names);

  // The dataset's group count is the highest group number assigned.
  formats::BarTilingDatasetEntry dataset{title, folder, 1, *std::max_element(groups.begin(), groups.end()), {}};
  // Every output is kept open until all of them are committed together at the end.
  std::vector<std::unique_ptr<OutputFile>> outputs;
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    const std::string file = title + "_" + names[c] + ".bar";
    dataset.samples.push_back({names[c], groups[c], {file}});
    auto& output = *outputs.emplace_back(std::make_unique<OutputFile>(folder + file));
    // The header declares one sequence per chromosome, and the loop below writes exactly that
    // many.
    formats::WriteBarHeader(output.writer(), static_cast<std::int32_t>(chromosomes.size()), {});
    formats::BarSequence sequence;
    for (const auto& [name, probes] : chromosomes) {
      sequence.name = name;
      // One sequence object is reused and resized for each chromosome; values are narrowed to
      // float for the BAR.
      sequence.positions.resize(probes.size());
      sequence.values.resize(probes.size());
      for (std::size_t i = 0; i < probes.size(); ++i) {
        sequence.positions[i] = probes[i].position;
        sequence.values[i] = static_cast<float>(table.columns[c][probes[i].row]);
      }
      formats::WriteBarSequence(output.writer(), sequence);
    }
  }
  formats::WorkspaceWriter workspace;
  workspace.AddBarTilingDataset(dataset);
  // The workspace file joins the same list, so it is committed together with the BARs.
  auto& listing = *outputs.emplace_back(std::make_unique<OutputFile>(workspacePath));
  listing.writer().Write(workspace.text());

  std::vector<OutputFile*> all;
  for (auto& output : outputs) all.push_back(output.get());
  CommitAll(all);
  Say(std::to_string(table.columns.size()) + " arrays in " + std::to_string(dataset.groups) + " groups, " +
      std::to_string(table.rows()) + " probes on " + std::to_string(chromosomes.size()) + " chromosomes");
}

}  // namespace

Tool TextToSignalTool() {
  return {"array_txt2signal",
          "tiling TXT (chr, pos, one column per array) -> a BAR per array and a BAR tiling dataset",
          {{{"i", "FILE", "tiling table: chr, pos, then one value column per array", true},
            {"d", "FOLDER", "folder of the dataset's files", true},
            {"o", "FILE.kvs", "the dataset's workspace file, written in FOLDER", true}}},
          Run};
}

}  // namespace korvan::tools
