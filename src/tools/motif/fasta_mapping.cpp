#include "motif/fasta_mapping.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "formats/fasta.h"
#include "formats/sequence_folder.h"
#include "output_file.h"

namespace korvan::tools {

std::string FastaInput(const ParsedOptions& options) { return formats::InFolder(options.value("d"), options.value("i")); }

template <typename Scan>
void MapInFasta(const ParsedOptions& options, const Scan& scan, SiteTable table, int order) {
  formats::FastaReader reader(FastaInput(options));
  std::vector<Region> regions;
  std::vector<std::string> sequences;
  formats::FastaRecord record;
  while (reader.Next(record)) {
    const std::string name = record.name.substr(0, record.name.find_first_of(" \t"));
    regions.push_back({name, name, 1, static_cast<std::int64_t>(record.sequence.size())});
    // A copy, so the record keeps its room for the next sequence.
    sequences.push_back(record.sequence);
  }
  std::unique_ptr<Background> background;
  if (order >= 0) {
    std::vector<double> counts(std::size_t{1} << (2 * (order + 1)));
    for (const std::string& bases : sequences) formats::CountWords(bases, order, counts);
    background = EstimatedBackground(order, counts);
  }
  std::vector<std::vector<FoundSite>> sites(regions.size());
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto worker = [&] {
    try {
      const auto cursor = background ? background->Cursor() : nullptr;
      PreparedSequence sequence;
      std::vector<Site> found;
      for (std::size_t i = next++; i < regions.size(); i = next++) {
        sequence.Prepare(sequences[i], 0, cursor.get());
        found.clear();
        ScanSites(sequence, scan, found);
        sites[i] = PlaceSites(found, sequences[i], 1, scan.plus.width());
      }
    } catch (...) {
      const std::lock_guard lock(failureLock);
      if (!failure) failure = std::current_exception();
      next = regions.size();
    }
  };
  std::vector<std::thread> threads;
  const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
  for (unsigned t = 1; t < cores && t < regions.size(); ++t) threads.emplace_back(worker);
  worker();
  for (auto& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
  OutputFile out(options.value("o"));
  const std::size_t written = WriteSites(out.writer(), table, regions, sites);
  out.Commit();
  Say(std::to_string(written) + " sites in " + std::to_string(regions.size()) + " sequences");
}

template void MapInFasta(const ParsedOptions&, const MatrixScan&, SiteTable, int);
template void MapInFasta(const ParsedOptions&, const WordScan&, SiteTable, int);

}  // namespace korvan::tools
