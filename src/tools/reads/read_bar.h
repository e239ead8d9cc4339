#pragma once
// A read BAR (from reads_to_signal) opened for the window tools: the
// strand-tagged sequences are found once, and each chromosome's forward
// and reverse reads are then loaded one chromosome at a time, so memory
// follows the largest chromosome rather than the whole file.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/bar.h"
#include "formats/bar_reader.h"

namespace korvan::tools {

// The reads a tool counts: INPUT itself, or with SHIFTED the file
// reads_shift_signal wrote beside it (INPUT_C.bar), which must exist.
std::string CountedReadsPath(const std::string& input, bool shifted);

struct StrandReads {
  formats::BarSequence forward, reverse;  // empty when the strand has no reads
  std::int32_t lastPosition() const;      // 0 without reads
};

class ReadBar {
 public:
  // Throws FormatError when PATH is no BAR or holds no strand-tagged sequence.
  explicit ReadBar(const std::string& path);

  const std::string& path() const { return path_; }
  // Chromosomes in the order the file first names them.
  const std::vector<std::string>& chromosomes() const { return chromosomes_; }
  bool has(const std::string& chromosome) const { return strands_.count(chromosome) != 0; }
  // Empty reads for a chromosome the file does not hold.
  StrandReads Load(const std::string& chromosome);
  // Every read of the file, both strands (reads every point once).
  double TotalReads();

 private:
  struct Entry {
    formats::BarPoints forward, reverse;
    std::string group, version;
  };
  std::string path_;
  std::unique_ptr<formats::BarReader> reader_;
  std::vector<std::string> chromosomes_;
  std::map<std::string, Entry> strands_;
};

// Positions below 1 throw FormatError naming the file.
void CheckPositions(const std::string& path, const StrandReads& reads);

}  // namespace korvan::tools
