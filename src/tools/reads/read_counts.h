#pragma once
// Reads counted per 5' end and strand, chromosome by chromosome in the order
// they first appear, and the BAR files made from the counts. A read BAR
// holds per chromosome the counts of both strands, then the same chromosome
// tagged strand "+" and then "-", so the reads can be split or moved later.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/bar.h"

namespace korvan::tools {

// Reads as they come, (5' end, count); sorted and summed per position by
// Compact(). A flat list costs a fraction of a tree per read.
using PositionCounts = std::vector<std::pair<std::int32_t, float>>;

struct ChromosomeCounts {
  std::string name;
  std::string group, version;  // carried over from a BAR read back
  PositionCounts forward, reverse;
};

class ReadCounts {
 public:
  // COUNT reads whose 5' end is POS on STRAND ('+' or '-').
  void Add(std::string_view chromosome, std::int32_t pos, char strand, double count);
  ChromosomeCounts& Chromosome(std::string_view name);
  const std::vector<ChromosomeCounts>& chromosomes() const { return chromosomes_; }
  // Sorts each strand and adds up the reads of one position; the BARs
  // below need it done.
  void Compact();

  // The read BAR, written a chromosome at a time.
  void WriteReadBar(formats::FileWriter& out) const;
  // One strand only, chromosomes without reads on it left out.
  void WriteStrandBar(formats::FileWriter& out, char strand) const;

 private:
  std::vector<ChromosomeCounts> chromosomes_;
  std::map<std::string, std::size_t, std::less<>> index_;
  std::size_t last_ = 0;  // the chromosome Add saw last: reads come in runs of one
};

}  // namespace korvan::tools
