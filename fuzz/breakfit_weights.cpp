// breakfit's weight files: read into a model (also over a model an earlier
// file filled), then finished as the fitter finishes it.

#include <string>

#include "fuzz_support.h"
#include "weights.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = korvan_fuzz::WriteScratch("w.txt", korvan_fuzz::AsText(data, size));
  breakfit::WeightModel model;
  breakfit::weightFileUser user;
  for (int round = 0; round < 2; ++round) {
    const auto result = breakfit::readWeightFile(path, model, user);
    FUZZ_CHECK(result != breakfit::WeightsRead::Unreadable);
    if (result != breakfit::WeightsRead::Ok) return 0;
    for (const auto& block : model.blocks) {
      for (const auto& set : block.sets) {
        FUZZ_CHECK(static_cast<int>(set.rows.size()) <= model.width);
      }
    }
  }
  return 0;
}
