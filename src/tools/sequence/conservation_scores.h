#pragma once
// The conservation folder: NAME.cs per chromosome, one byte per base, the
// score 0-100, 255 where there is none. Read by offset, as the sequence.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace korvan::tools {

inline constexpr unsigned char kNoScore = 255;

class ConservationScores {
 public:
  explicit ConservationScores(std::string folder) : folder_(std::move(folder)) {}
  ~ConservationScores();
  ConservationScores(const ConservationScores&) = delete;
  ConservationScores& operator=(const ConservationScores&) = delete;

  // The scores of the LENGTH bases from 0-based START on CHR into OUT;
  // kNoScore for bases past the file's end and for a chromosome without a
  // file (said once).
  void Read(std::string_view chr, std::int64_t start, std::int64_t length, std::string& out);

 private:
  int Open(std::string_view chr);

  std::string folder_;
  std::map<std::string, int, std::less<>> files_;  // -1: the chromosome has no file
};

}  // namespace korvan::tools
