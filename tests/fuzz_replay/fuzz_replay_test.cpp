// Every file of fuzz/corpus/NAME/ through harness NAME. A harness aborts on
// a failed property and the sanitizers stop on a fault, so the file that
// did it is named first.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#define KORVAN_HARNESS(name) extern "C" int FuzzOne_##name(const std::uint8_t*, std::size_t);
#include "harnesses.inc"
#undef KORVAN_HARNESS

namespace {

struct Harness {
  const char* name;
  int (*run)(const std::uint8_t*, std::size_t);
};

const Harness kHarnesses[] = {
#define KORVAN_HARNESS(name) {#name, &FuzzOne_##name},
#include "harnesses.inc"
#undef KORVAN_HARNESS
};

// Names the harness where a failure prints its parameter.
void PrintTo(const Harness& harness, std::ostream* out) { *out << harness.name; }

class CorpusReplay : public ::testing::TestWithParam<Harness> {};

TEST_P(CorpusReplay, EveryCorpusFilePasses) {
  const std::filesystem::path folder =
      std::filesystem::path(KORVAN_FUZZ_CORPUS) / GetParam().name;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder << " holds the seeds";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << folder << " holds no seed";
  for (const auto& file : files) {
    std::fprintf(stderr, "replaying %s\n", file.c_str());
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(GetParam().run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0)
        << file;
  }
  // The empty input reaches every harness's shortest path.
  EXPECT_EQ(GetParam().run(nullptr, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Harnesses, CorpusReplay, ::testing::ValuesIn(kHarnesses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
