/*
 * Reads and writes the genome sequence folder. Chromosome names and lengths come from two line
 * files paired by position, and the three index files are written from a list of Chromosome
 * records. SequenceFile gives offset reads into one chromosome's base file. It opens the file once
 * in its constructor, keeps the descriptor until destruction, and takes the file size then for its
 * bounds checks.
 */
#include "formats/sequence_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "formats/cod.h"
#include "formats/fields.h"
#include "formats/files.h"
#include "formats/format_error.h"
#include "formats/line_reader.h"

namespace korvan::formats {

std::string InFolder(const std::string& folder, std::string_view name) {
  // An empty folder yields the bare name; "data" and "data/" both give "data/chr1".
  if (folder.empty()) return std::string(name);
  return folder + (folder.back() == '/' ? "" : "/") + std::string(name);
}

std::vector<std::string> ReadChromosomeNames(const std::string& path) {
  LineReader lines(path);
  std::vector<std::string> names;
  std::string_view line;
  while (lines.Next(line)) {
    const auto name = TrimBlanks(line);
    if (name.empty()) continue;
    // Names become file names in the folder (NAME.sq), so a name holding a slash, or one that is
    // "." or "..", is refused at its line.
    if (name.find('/') != std::string_view::npos || name == "." || name == "..") {
      lines.Fail("\"" + std::string(name) + "\" cannot name a chromosome file");
    }
    names.emplace_back(name);
  }
  return names;
}

std::vector<Chromosome> ReadChromosomes(const std::string& folder) {
  return ReadChromosomes(InFolder(folder, kChromosomeListFile), InFolder(folder, kChromosomeLengthFile));
}

std::vector<Chromosome> ReadChromosomes(const std::string& listPath, const std::string& lengthPath) {
  const auto names = ReadChromosomeNames(listPath);
  LineReader lines(lengthPath);
  std::vector<Chromosome> chromosomes;
  std::string_view line;
  while (lines.Next(line)) {
    const auto text = TrimBlanks(line);
    if (text.empty()) continue;
    std::int64_t length = 0;
    if (!ParseInt(text, length) || length < 0) lines.Fail("a length must be a whole number of 0 or more");
    // The nth non-blank length belongs to the nth name; a length beyond the last name fails here,
    // before names is indexed.
    if (chromosomes.size() == names.size()) lines.Fail("more lengths than chromosome names");
    chromosomes.push_back({names[chromosomes.size()], length});
  }
  if (chromosomes.size() != names.size()) {
    throw FormatError(lines.name(), 0,
                      std::to_string(chromosomes.size()) + " lengths for " + std::to_string(names.size()) +
                          " chromosome names");
  }
  return chromosomes;
}

void WriteChromosomeNames(FileWriter& out, const std::vector<Chromosome>& chromosomes) {
  for (const auto& chromosome : chromosomes) {
    out.Write(chromosome.name);
    out.Put('\n');
  }
}

void WriteChromosomeLengths(FileWriter& out, const std::vector<Chromosome>& chromosomes) {
  for (const auto& chromosome : chromosomes) {
    out.WriteInt(chromosome.length);
    out.Put('\n');
  }
}

void WriteChromosomeCod(FileWriter& out, const std::vector<Chromosome>& chromosomes) {
  out.Write(CodHeader());
  for (std::size_t i = 0; i < chromosomes.size(); ++i) {
    const std::string id = std::to_string(i + 1);
    CodRow row;
    row.id = id;
    row.chr = chromosomes[i].name;
    row.start = 1;
    row.end = chromosomes[i].length;
    row.strand = '+';
    WriteCodRow(out, row);
  }
}

SequenceFile::SequenceFile(const std::string& folder, const Chromosome& chromosome)
    : chromosome_(chromosome), path_(InFolder(folder, chromosome.name + kSequenceExtension)) {
  fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw FormatError(path_, 0, WithSystemReason("cannot open the file", errno));
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    throw FormatError(path_, 0, "is not a readable file");
  }
  fileSize_ = static_cast<std::int64_t>(info.st_size);
}

SequenceFile::~SequenceFile() {
  if (fd_ >= 0) ::close(fd_);
}

void SequenceFile::Read(std::int64_t start, std::int64_t length, std::string& out) const {
  // Written as start > length - LENGTH so that no sum can overflow. For a chromosome of 100, start
  // 95 with length 10 gives 95 > 90 and throws.
  if (start < 0 || length < 0 || start > chromosome_.length - length) {
    throw FormatError(path_, 0, "a region outside the chromosome was asked for");
  }
  // Checked before anything is sized by the length.
  if (start > fileSize_ - length) {
    throw FormatError(path_, 0, "the file is shorter than the chromosome's length " +
                                    std::to_string(chromosome_.length));
  }
  out.resize(static_cast<std::size_t>(length));
  std::size_t done = 0;
  // pread may return fewer bytes than asked. The loop resumes at START + done and retries on
  // EINTR. A return of 0 means the file ended before the region did.
  while (done < out.size()) {
    const ssize_t got = ::pread(fd_, out.data() + done, out.size() - done,
                                static_cast<off_t>(start) + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FormatError(path_, 0, WithSystemReason("cannot read the file", errno));
    if (got == 0) throw FormatError(path_, 0, "the file ended while it was read");
    done += static_cast<std::size_t>(got);
  }
}

}  // namespace korvan::formats
