#include "conversion/read_positions.h"

namespace korvan::tools {

std::int64_t FivePrimeEnd(std::int64_t leftmost, std::int64_t length, char strand) {
  return strand == '-' && length > 0 ? leftmost + length - 1 : leftmost;
}

bool ShiftRead(formats::AlnRow& read, std::int64_t shift) {
  read.pos += read.strand == '-' ? -shift : shift;
  return read.pos >= 1;
}

std::string_view ChromosomeOfFile(std::string_view name) {
  name = name.substr(name.rfind('/') + 1);
  for (const std::string_view extension : {".fa", ".fasta", ".fas"}) {
    if (name.size() > extension.size() && name.substr(name.size() - extension.size()) == extension) {
      return name.substr(0, name.size() - extension.size());
    }
  }
  return name;
}

std::string ReadCounts::Summary(const std::string& skippedWhy) const {
  std::string text = std::to_string(written) + " reads written, " + std::to_string(skipped) +
                     " skipped (" + skippedWhy + ")";
  if (beforeStart > 0) text += ", " + std::to_string(beforeStart) + " shifted before position 1";
  return text;
}

}  // namespace korvan::tools
