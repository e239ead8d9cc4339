/*
 * Counts words of order+1 bases on both strands of a sequence, genome-wide or in sliding windows,
 * and reads and writes the Markov model folder: a text layout of order, step and window, a text
 * table of genome counts in word order, and per chromosome a binary file of little-endian 32-bit
 * window counts. A word is its 2-bit base codes packed with the first base in the highest bits, so
 * its number is its index in each count vector, with layout.words() entries per window. A letter
 * whose code is above 3 ends any word in progress.
 */
#include "formats/markov_folder.h"

#include <algorithm>

#include "formats/fields.h"
#include "formats/files.h"
#include "formats/format_error.h"
#include "formats/line_reader.h"
#include "formats/sequence_folder.h"

namespace korvan::formats {

namespace {

constexpr const char kLetters[] = "ACGT";

// The reverse complement of every word of LENGTH letters.
std::vector<std::uint32_t> ReverseComplements(int length) {
  // Example with length 2: AC is 1, and the loop builds 2 and then 11, which is GT.
  const std::size_t words = std::size_t{1} << (2 * length);
  std::vector<std::uint32_t> reverse(words);
  for (std::size_t word = 0; word < words; ++word) {
    std::uint32_t other = 0;
    std::size_t rest = word;
    for (int i = 0; i < length; ++i) {
      // Letters leave the low end of WORD and enter the low end of OTHER, which reverses their
      // order; 3 - code pairs 0 with 3 and 1 with 2, that is A with T and C with G in the order of
      // kLetters.
      other = (other << 2) | static_cast<std::uint32_t>(3 - (rest & 3));
      rest >>= 2;
    }
    reverse[word] = other;
  }
  return reverse;
}

// The word starting at each position, or -1 where it holds another letter
// or runs past the end.
std::vector<std::int32_t> WordCodes(std::string_view bases, int length) {
  const std::int64_t n = static_cast<std::int64_t>(bases.size());
  std::vector<std::int32_t> codes(bases.size(), -1);
  const std::uint32_t mask = (std::uint32_t{1} << (2 * length)) - 1;
  std::uint32_t word = 0;
  int valid = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const int code = BaseCode(bases[static_cast<std::size_t>(i)]);
    // Any other letter restarts the count, so no word spans it.
    if (code > 3) {
      valid = 0;
      continue;
    }
    word = ((word << 2) | static_cast<std::uint32_t>(code)) & mask;
    // Example with length 2 over "ACNG": the codes become {1, -1, -1, -1}, since only AC is
    // complete before the N.
    if (++valid >= length) codes[static_cast<std::size_t>(i - length + 1)] = static_cast<std::int32_t>(word);
  }
  return codes;
}

std::string WordText(std::size_t word, int length) {
  std::string text(static_cast<std::size_t>(length), 'A');
  for (int i = length - 1; i >= 0; --i) {
    // The last letter takes the lowest two bits; word 11 with length 2 gives "GT".
    text[static_cast<std::size_t>(i)] = kLetters[word & 3];
    word >>= 2;
  }
  return text;
}

}  // namespace

const std::array<std::uint8_t, 256>& BaseCodes() {
  // Built once, on the first call, so CountWords looks codes up instead of calling BaseCode for
  // each base.
  static const auto codes = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(BaseCode(static_cast<char>(c)));
    return table;
  }();
  return codes;
}

std::string MarkovFolderName(const MarkovLayout& layout) {
  // Example: step 100, window 1000, order 3 gives "S100_W1000_ORDER3".
  return "S" + std::to_string(layout.step) + "_W" + std::to_string(layout.window) + "_ORDER" +
         std::to_string(layout.order);
}

// COUNTS must hold an entry for every word number; it is added to, not cleared, so calls
// accumulate over several sequences.
void CountWords(std::string_view bases, int order, std::vector<double>& counts) {
  // The words of each strand rolled along, so nothing is allocated per base.
  const int length = order + 1;
  const std::uint32_t mask = (std::uint32_t{1} << (2 * length)) - 1;
  const int highShift = 2 * (length - 1);
  const auto& codes = BaseCodes();
  std::uint32_t word = 0, reverse = 0;
  int valid = 0;
  for (const char base : bases) {
    const int code = codes[static_cast<unsigned char>(base)];
    if (code > 3) {
      valid = 0;
      continue;
    }
    word = ((word << 2) | static_cast<std::uint32_t>(code)) & mask;
    // The reverse complement takes the new letter's complement at its high end while older letters
    // shift down and fall off, so no mask is needed.
    reverse = (reverse >> 2) | (static_cast<std::uint32_t>(3 - code) << highShift);
    if (++valid >= length) {
      // A word equal to its own reverse complement, such as AT, gains 2 for each occurrence.
      counts[word] += 1;
      counts[reverse] += 1;
    }
  }
}

std::vector<std::uint32_t> CountWindows(std::string_view bases, const MarkovLayout& layout) {
  const std::int64_t n = static_cast<std::int64_t>(bases.size());
  const std::size_t words = layout.words();
  // Windows are centred every step bases; with 250 bases and step 100 there are 3.
  const std::int64_t windows = (n + layout.step - 1) / layout.step;
  const std::vector<std::int32_t> codes = WordCodes(bases, layout.order + 1);
  const std::vector<std::uint32_t> reverse = ReverseComplements(layout.order + 1);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(windows) * words);
  std::vector<std::uint32_t> current(words);
  // Adding the uint32_t cast of -1 subtracts one, since unsigned arithmetic wraps.
  auto change = [&](std::int64_t at, int by) {
    const std::int32_t word = codes[static_cast<std::size_t>(at)];
    if (word < 0) return;
    current[static_cast<std::size_t>(word)] += static_cast<std::uint32_t>(by);
    current[reverse[static_cast<std::size_t>(word)]] += static_cast<std::uint32_t>(by);
  };
  // Both ends of the window only move right, so each word is added and
  // removed once.
  std::int64_t lo = 0, hi = 0;
  for (std::int64_t i = 0; i < windows; ++i) {
    // Example with 250 bases, step 100, window 150: the windows span [0,150), [75,225) and
    // [175,250); a word belongs to a window when it starts inside it, even if it runs past its
    // end.
    const std::int64_t centre = i * layout.step + layout.step / 2;
    const std::int64_t from = std::clamp<std::int64_t>(centre - layout.window / 2, 0, n);
    const std::int64_t to = std::clamp<std::int64_t>(from + layout.window, 0, n);
    for (; hi < to; ++hi) change(hi, 1);
    for (; lo < from; ++lo) change(lo, -1);
    std::copy(current.begin(), current.end(), out.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(i) * words));
  }
  return out;
}

MarkovLayout ReadMarkovLayout(const std::string& folder) {
  LineReader lines(InFolder(folder, kMarkovModelFile));
  MarkovLayout layout;
  std::vector<std::string_view> fields;
  std::string_view line;
  while (lines.Next(line)) {
    // Blank and # lines are skipped; unknown names are accepted and ignored, and a repeated name
    // keeps its last value.
    if (line.empty() || line[0] == '#') continue;
    SplitTabsOrBlanks(line, fields);
    std::int64_t value = 0;
    if (fields.size() != 2 || !ParseInt(fields[1], value)) lines.Fail("expected a name and a whole number");
    if (fields[0] == "order") {
      layout.order = static_cast<int>(value);
    } else if (fields[0] == "step") {
      layout.step = value;
    } else if (fields[0] == "window") {
      layout.window = value;
    }
  }
  // Checked after the whole file, so the names may come in any order; missing ones keep the
  // MarkovLayout defaults, and the error names the last line read.
  if (layout.order < 0 || layout.order > kMaxMarkovOrder || layout.step < 1 || layout.window < 1) {
    lines.Fail("the model needs an order from 0 to " + std::to_string(kMaxMarkovOrder) +
               " and a step and a window of at least 1");
  }
  return layout;
}

std::vector<double> ReadGenomeCounts(const std::string& folder, const MarkovLayout& layout) {
  LineReader lines(InFolder(folder, kMarkovGenomeFile));
  std::vector<double> counts(layout.words());
  std::vector<std::string_view> fields;
  std::string_view line;
  std::size_t next = 0;
  while (lines.Next(line)) {
    if (line.empty() || line[0] == '#') continue;
    SplitTabsOrBlanks(line, fields);
    double value = 0;
    // Every word must appear exactly once, in word order; for order 1 that is AA, AC, AG, AT, CA
    // and so on, 16 lines, and a 17th fails.
    if (next == counts.size() || fields.size() != 2 || fields[0] != WordText(next, layout.order + 1) ||
        !ParseDouble(fields[1], value) || value < 0) {
      lines.Fail("expected the word " + (next < counts.size() ? WordText(next, layout.order + 1) : "(none)") +
                 " and its count");
    }
    counts[next++] = value;
  }
  if (next != counts.size()) lines.Fail("the file ends before the last word");
  return counts;
}

std::vector<std::uint32_t> ReadWindowCounts(const std::string& folder, const std::string& chr,
                                            const MarkovLayout& layout) {
  const std::string path = InFolder(folder, chr + kMarkovCountExtension);
  std::string bytes;
  // A file that cannot be read, whether missing or not, gives an empty vector instead of an error.
  try {
    bytes = ReadFileBytes(path);
  } catch (const FormatError&) {
    return {};
  }
  const std::size_t windowBytes = layout.words() * 4;
  // Example: order 1 has 16 words, so the size must be a nonzero multiple of 64 bytes.
  if (bytes.empty() || bytes.size() % windowBytes != 0) {
    throw FormatError(path, 0, "the file does not hold whole windows of " + std::to_string(layout.words()) + " counts");
  }
  std::vector<std::uint32_t> counts(bytes.size() / 4);
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
    // Lowest byte first, as WriteWindowCounts writes them.
    counts[i] = std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
                (std::uint32_t{b[3]} << 24);
  }
  return counts;
}

void WriteMarkovLayout(FileWriter& out, const MarkovLayout& layout) {
  // The three lines ReadMarkovLayout reads back.
  out.Write("order\t" + std::to_string(layout.order) + "\nstep\t" + std::to_string(layout.step) + "\nwindow\t" +
            std::to_string(layout.window) + "\n");
}

void WriteGenomeCounts(FileWriter& out, const MarkovLayout& layout, const std::vector<double>& counts) {
  for (std::size_t word = 0; word < counts.size(); ++word) {
    // Words go out in index order, the order ReadGenomeCounts requires, and WriteDouble gives the
    // shortest text that reads back as the same count.
    out.Write(WordText(word, layout.order + 1));
    out.Put('\t');
    out.WriteDouble(counts[word]);
    out.Put('\n');
  }
}

void WriteWindowCounts(FileWriter& out, const std::vector<std::uint32_t>& counts) {
  for (const std::uint32_t count : counts) {
    for (int shift = 0; shift < 32; shift += 8) out.Put(static_cast<char>((count >> shift) & 0xff));
  }
}

}  // namespace korvan::formats
