// The Markov background folder: model.txt, NUL, genome.txt, NUL, the bytes
// of chrA.mc. An accepted model and genome table are written back and read
// again the same; window counts are accepted only as whole windows and
// round-trip; the windows counted from the window file's bytes as bases
// hold, per window, twice the words that fit in it at most.

#include <string>

#include "formats/files.h"
#include "formats/format_error.h"
#include "formats/markov_folder.h"
#include "fuzz_support.h"

namespace fs = korvan::formats;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto pieces = korvan_fuzz::SplitAt(korvan_fuzz::AsText(data, size), '\0');
  const std::string folder = korvan_fuzz::ScratchFolder() + "background/";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  korvan_fuzz::WriteScratch("background/model.txt", pieces[0]);
  korvan_fuzz::WriteScratch("background/genome.txt", pieces.size() > 1 ? pieces[1] : "");
  const std::string windows = pieces.size() > 2 ? pieces[2] : "";
  korvan_fuzz::WriteScratch("background/chrA.mc", windows);
  fs::MarkovLayout layout;
  try {
    layout = fs::ReadMarkovLayout(folder);
  } catch (const fs::FormatError&) {
    return 0;
  }
  FUZZ_CHECK(layout.order >= 0 && layout.order <= fs::kMaxMarkovOrder && layout.step >= 1 && layout.window >= 1);
  // Keep the windows counted below small.
  if (layout.order > 2 || layout.step > 64) return 0;
  {
    fs::FileWriter out(folder + "model.txt");
    fs::WriteMarkovLayout(out, layout);
    out.Close();
  }
  const fs::MarkovLayout again = fs::ReadMarkovLayout(folder);
  FUZZ_CHECK(again.order == layout.order && again.step == layout.step && again.window == layout.window);

  try {
    const auto counts = fs::ReadGenomeCounts(folder, layout);
    FUZZ_CHECK(counts.size() == layout.words());
    fs::FileWriter out(folder + "genome.txt");
    fs::WriteGenomeCounts(out, layout, counts);
    out.Close();
    FUZZ_CHECK(fs::ReadGenomeCounts(folder, layout) == counts);
  } catch (const fs::FormatError&) {
  }

  try {
    const auto counts = fs::ReadWindowCounts(folder, "chrA", layout);
    FUZZ_CHECK(!counts.empty() && counts.size() % layout.words() == 0 && counts.size() * 4 == windows.size());
    fs::FileWriter out(folder + "chrA.mc");
    fs::WriteWindowCounts(out, counts);
    out.Close();
    FUZZ_CHECK(fs::ReadWindowCounts(folder, "chrA", layout) == counts);
  } catch (const fs::FormatError&) {
    FUZZ_CHECK(windows.empty() || windows.size() % (layout.words() * 4) != 0);
  }

  const auto counted = fs::CountWindows(windows, layout);
  const auto length = static_cast<std::int64_t>(windows.size());
  FUZZ_CHECK(counted.size() == static_cast<std::size_t>((length + layout.step - 1) / layout.step) * layout.words());
  for (std::size_t w = 0; w < counted.size() / layout.words(); ++w) {
    std::uint64_t total = 0;
    for (std::size_t k = 0; k < layout.words(); ++k) total += counted[w * layout.words() + k];
    FUZZ_CHECK(total <= 2 * static_cast<std::uint64_t>(std::min(layout.window, length)));
  }
  return 0;
}
