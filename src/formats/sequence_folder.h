#pragma once
// The genome sequence folder: chrlist.txt (one chromosome name a line),
// chrlen.txt (one length a line, same order), chrlist.cod (one COD row per
// chromosome, 1 to its length) and NAME.sq per chromosome, the bases as
// bytes without line breaks, so that a region is one read at an offset.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::formats {

inline constexpr const char* kChromosomeListFile = "chrlist.txt";
inline constexpr const char* kChromosomeLengthFile = "chrlen.txt";
inline constexpr const char* kChromosomeCodFile = "chrlist.cod";
inline constexpr const char* kSequenceExtension = ".sq";

struct Chromosome {
  std::string name;
  std::int64_t length = 0;
};

// FOLDER/NAME, whether or not FOLDER ends with '/'.
std::string InFolder(const std::string& folder, std::string_view name);

// The names of a chrlist.txt (blank lines passed over). A name that could
// leave the folder as a file name (empty after trimming, holding '/', or
// "." / "..") throws FormatError with its line.
std::vector<std::string> ReadChromosomeNames(const std::string& path);

// chrlist.txt and chrlen.txt of FOLDER together; lengths that are no
// number, negative, or a count that differs from the names throw.
std::vector<Chromosome> ReadChromosomes(const std::string& folder);
// The same from a list and a length file given apart.
std::vector<Chromosome> ReadChromosomes(const std::string& listPath, const std::string& lengthPath);

class FileWriter;
void WriteChromosomeNames(FileWriter& out, const std::vector<Chromosome>& chromosomes);
void WriteChromosomeLengths(FileWriter& out, const std::vector<Chromosome>& chromosomes);
// Header, then "N chr 1 length +" per chromosome, N counting from 1.
void WriteChromosomeCod(FileWriter& out, const std::vector<Chromosome>& chromosomes);

// One chromosome's NAME.sq, read by offset.
class SequenceFile {
 public:
  SequenceFile(const std::string& folder, const Chromosome& chromosome);
  ~SequenceFile();
  SequenceFile(const SequenceFile&) = delete;
  SequenceFile& operator=(const SequenceFile&) = delete;

  const Chromosome& chromosome() const { return chromosome_; }
  // The LENGTH bases from 0-based START into OUT. The region must lie
  // inside the chromosome (callers check and report regions that do not);
  // a file shorter than the chromosome's length throws FormatError.
  void Read(std::int64_t start, std::int64_t length, std::string& out) const;

 private:
  Chromosome chromosome_;
  std::string path_;
  int fd_ = -1;
  std::int64_t fileSize_ = 0;
};

}  // namespace korvan::formats
