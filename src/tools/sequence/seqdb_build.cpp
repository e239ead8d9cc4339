// seqdb_build -d FOLDER -o DATABASE: the genome sequence folder built from
// the FASTA files that FOLDER/chrlist.txt names: for each name the first of
// NAME.fa, NAME.fa.gz, NAME.fasta, NAME.fasta.gz, plain or gzip, any line
// width, one record. Each becomes DATABASE/NAME.sq (letters other than
// ACGTN become N, n when lower case: repeats stay lower case); then
// chrlist.txt, chrlen.txt and chrlist.cod are written, last, so a folder
// whose build failed keeps its old lists.

#include <sys/stat.h>

#include <array>
#include <cerrno>

#include "formats/fasta.h"
#include "formats/format_error.h"
#include "formats/sequence_folder.h"
#include "output_file.h"
#include "sequence/sequence_tools.h"

namespace korvan::tools {

namespace {

constexpr const char* kFastaEndings[] = {".fa", ".fa.gz", ".fasta", ".fasta.gz"};

constexpr std::array<char, 256> BaseTable() {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = 'N';
  for (int c = 'a'; c <= 'z'; ++c) table[static_cast<std::size_t>(c)] = 'n';
  for (const char c : {'A', 'C', 'G', 'T', 'a', 'c', 'g', 't'}) table[static_cast<unsigned char>(c)] = c;
  return table;
}
constexpr auto kBases = BaseTable();

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string FastaOf(const std::string& folder, const std::string& name) {
  for (const char* ending : kFastaEndings) {
    const std::string path = formats::InFolder(folder, name + ending);
    if (IsFile(path)) return path;
  }
  throw formats::FormatError(formats::InFolder(folder, name + kFastaEndings[0]), 0,
                             "no FASTA file for the chromosome " + name + " (tried .fa, .fa.gz, .fasta, .fasta.gz)");
}

// Streams one chromosome's FASTA into its .sq file; its length.
std::int64_t BuildSequence(const std::string& fastaPath, const std::string& sqPath) {
  formats::FastaReader fasta(fastaPath);
  OutputFile output(sqPath);
  std::string bases;
  std::string_view line;
  bool header = false;
  int records = 0;
  std::int64_t length = 0;
  while (fasta.NextLine(line, header)) {
    if (header) {
      if (++records > 1) fasta.lines().Fail("a chromosome's file must hold one sequence");
      continue;
    }
    bases.resize(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) bases[i] = kBases[static_cast<unsigned char>(line[i])];
    output.writer().Write(bases);
    length += static_cast<std::int64_t>(line.size());
  }
  if (records == 0) throw formats::FormatError(fastaPath, 0, "holds no sequence");
  output.Commit();
  return length;
}

void Run(const ParsedOptions& options) {
  const std::string& source = options.value("d");
  const std::string& target = options.value("o");
  const auto names = formats::ReadChromosomeNames(formats::InFolder(source, formats::kChromosomeListFile));
  if (names.empty()) throw formats::FormatError(formats::InFolder(source, formats::kChromosomeListFile), 0, "names no chromosome");
  if (::mkdir(target.c_str(), 0777) != 0 && errno != EEXIST) {
    throw formats::FormatError(target, 0, formats::WithSystemReason("cannot make the folder", errno));
  }
  std::vector<formats::Chromosome> chromosomes;
  for (const auto& name : names) {
    const std::string fasta = FastaOf(source, name);
    const std::int64_t length =
        BuildSequence(fasta, formats::InFolder(target, name + formats::kSequenceExtension));
    chromosomes.push_back({name, length});
    Say(name + ": " + std::to_string(length) + " bases");
  }
  OutputFile list(formats::InFolder(target, formats::kChromosomeListFile));
  OutputFile lengths(formats::InFolder(target, formats::kChromosomeLengthFile));
  OutputFile cod(formats::InFolder(target, formats::kChromosomeCodFile));
  formats::WriteChromosomeNames(list.writer(), chromosomes);
  formats::WriteChromosomeLengths(lengths.writer(), chromosomes);
  formats::WriteChromosomeCod(cod.writer(), chromosomes);
  CommitAll({&list, &lengths, &cod});
  Say(std::to_string(chromosomes.size()) + " chromosomes in " + target);
}

}  // namespace

Tool SequenceDatabaseBuildTool() {
  return {"seqdb_build", "genome sequence folder (NAME.sq, chrlen.txt, chrlist.cod) from FASTA files",
          {{{"d", "FOLDER", "the folder of chrlist.txt and the FASTA files it names", true},
            {"o", "FOLDER", "the sequence folder to write", true}}},
          Run};
}

}  // namespace korvan::tools
