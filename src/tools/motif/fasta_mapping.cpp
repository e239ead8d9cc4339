/*
 * Maps a motif over every record of a FASTA file and writes the sites as a site table. All records
 * are read into memory first, because the optional background is estimated from all of them before
 * any scan starts. The scans then run in parallel, and the table is written once all of them have
 * finished.
 */
#include "motif/fasta_mapping.h"

#include <vector>

#include "formats/fasta.h"
#include "formats/sequence_folder.h"
#include "output_file.h"
#include "parallel.h"

namespace korvan::tools {

std::string FastaInput(const ParsedOptions& options) { return formats::InFolder(options.value("d"), options.value("i")); }

template <typename Scan>
void MapInFasta(const ParsedOptions& options, const Scan& scan, SiteTable table, int order) {
  formats::FastaReader reader(FastaInput(options));
  std::vector<Region> regions;
  std::vector<std::string> sequences;
  formats::FastaRecord record;
  while (reader.Next(record)) {
    // When the name holds no blank or tab, find_first_of gives npos and substr keeps the whole
    // name.
    const std::string name = record.name.substr(0, record.name.find_first_of(" \t"));
    regions.push_back({name, name, 1, static_cast<std::int64_t>(record.sequence.size())});
    // A copy, so the record keeps its room for the next sequence.
    sequences.push_back(record.sequence);
  }
  std::unique_ptr<Background> background;
  if (order >= 0) {
    // One count per (order+1)-mer: order 2 gives 1 << 6 = 64 slots.
    std::vector<double> counts(std::size_t{1} << (2 * (order + 1)));
    for (const std::string& bases : sequences) formats::CountWords(bases, order, counts);
    background = EstimatedBackground(order, counts);
  }
  std::vector<std::vector<FoundSite>> sites(regions.size());
  ForEachInParallelWith(regions.size(), 0, [&] {
    // A cursor and buffers of this thread's own.
    return [&, cursor = background ? background->Cursor() : nullptr, sequence = PreparedSequence(),
            found = std::vector<Site>()](std::size_t i) mutable {
      sequence.Prepare(sequences[i], 0, cursor.get());
      found.clear();
      ScanSites(sequence, scan, found);
      // Each call writes only sites[i], its own record's slot. Offsets become 1-based positions in
      // the record.
      sites[i] = PlaceSites(found, sequences[i], 1, scan.plus.width());
    };
  });
  OutputFile out(options.value("o"));
  const std::size_t written = WriteSites(out.writer(), table, regions, sites);
  out.Commit();
  Say(std::to_string(written) + " sites in " + std::to_string(regions.size()) + " sequences");
}

template void MapInFasta(const ParsedOptions&, const MatrixScan&, SiteTable, int);
template void MapInFasta(const ParsedOptions&, const WordScan&, SiteTable, int);

}  // namespace korvan::tools
