/*
 * Reads the gibbs_discover argument file and its pseudo-count file into GibbsArguments and
 * AbundancePriors. ArgumentLines loads every non-blank trimmed line with its number.
 * ReadGibbsArguments then takes those lines strictly in a fixed order through a cursor, each call
 * checking the next line's label before taking its value and advancing. Any mismatch, bad number
 * or leftover line throws FormatError with the path and a line number. ReadAbundancePriors reads a
 * separate file row by row and needs the motif count from the arguments to know how many rows to
 * expect.
 */
#include "discovery/gibbs_arguments.h"

#include <cmath>
#include <string_view>

#include "formats/fields.h"
#include "formats/format_error.h"
#include "formats/line_reader.h"

namespace korvan::tools {

namespace {

// Each label must equal the text before '=' on its line exactly, once blanks are trimmed.
constexpr const char* kFasta = "[FASTA Sequence]";
constexpr const char* kOutput = "[Output File]";
constexpr const char* kUseConservation = "[Use *.cs?] (0:No; 1:Yes)";
constexpr const char* kConservationPrefix = "[CS Prefix]";
constexpr const char* kConservationLikelihood = "[CS Likelihood f]";
constexpr const char* kStrands = "[Strands]";
constexpr const char* kMotifs = "[Motif Number K]";
constexpr const char* kMeanWidth = "[Mean Motif Length Lamda]";
constexpr const char* kMaxWidth = "[Maximal Motif Length Allowed]";
constexpr const char* kSeedWidths = "[Init Motif Length L]";
constexpr const char* kSeedMatrices = "[Init Motif Matrix]";
constexpr const char* kAbundance = "[Init Motif Abundance]";
constexpr const char* kModuleSize = "[Init Module Size D]";
constexpr const char* kModuleLength = "[Module Length]";
constexpr const char* kSampleModuleLength = "[Sample Module Length?] (0:No; 1:Yes)";
constexpr const char* kBackgroundOrder = "[Order of Background Markov Chain]";
constexpr const char* kUseFitted = "[Use Fitted Background?] (0:No; 1:Yes)";
constexpr const char* kFittedPrefix = "[Fitted Background Prefix]";
constexpr const char* kIterations = "[MCMC Iteration]";
constexpr const char* kRepeatMasked = "[Use RepeatMasked data?]";

// The widest motif and the longest chain the sampler takes.
constexpr int kWidestMotif = 200;
// CodeSequences allocates 4^(order + 1) word counts, so order 8 means 262144 counts.
constexpr int kHighestOrder = 8;

struct Line {
  std::uint64_t number = 0;
  std::string text;
};

// The file's lines that hold something, read one after the other, each
// checked to be the entry expected in its place.
class ArgumentLines {
 public:
  // The whole file is read at construction. last_ ends as the number of the final line, blank or
  // not, so an error past the last entry points one line beyond the file.
  explicit ArgumentLines(const std::string& path) : path_(path) {
    formats::LineReader reader(path);
    std::string_view line;
    while (reader.Next(line)) {
      const std::string_view trimmed = formats::TrimBlanks(line);
      if (!trimmed.empty()) lines_.push_back({reader.lineNumber(), std::string(trimmed)});
      last_ = reader.lineNumber();
    }
  }

  // True only when a next line exists and its label matches; it lets [Strands] be optional and
  // stops Until.
  bool Next(const char* label) const { return at_ < lines_.size() && LabelOf(lines_[at_].text) == label; }

  // The value after "LABEL =" on the next line.
  std::string Value(const char* label) {
    if (!Next(label)) Missing(label);
    const std::string& text = lines_[at_].text;
    // Only the first '=' splits label from value, so a value may itself hold '='.
    const auto equals = text.find('=');
    if (equals == std::string::npos) Fail(std::string("the line ") + label + " needs '=' and a value");
    ++at_;
    // An empty value passes here; callers that need a file name check for it themselves.
    return std::string(formats::TrimBlanks(std::string_view(text).substr(equals + 1)));
  }

  // A line that is only LABEL.
  void Heading(const char* label) {
    // The whole trimmed line must equal the label, with no '=' part.
    if (!HasLine() || formats::TrimBlanks(lines_[at_].text) != label) Missing(label);
    ++at_;
  }

  // The lines up to the one labelled UNTIL.
  std::vector<std::string> Until(const char* until) {
    std::vector<std::string> taken;
    while (at_ < lines_.size() && !Next(until)) taken.push_back(lines_[at_++].text);
    return taken;
  }

  int Integer(const char* label, int low, int high) {
    const std::string value = Value(label);
    std::int64_t number = 0;
    // The 64-bit result is range-checked before narrowing, so 3000000000 fails here rather than
    // wrapping in the int cast.
    if (!formats::ParseInt(value, number) || number < low || number > high) {
      FailBefore(std::string("the value of ") + label + " must be a whole number from " + std::to_string(low) +
                 " to " + std::to_string(high) + ", not '" + value + "'");
    }
    return static_cast<int>(number);
  }

  // Only 0 and 1 pass; 2 fails as out of range.
  bool Flag(const char* label) { return Integer(label, 0, 1) == 1; }

  double Real(const char* label) {
    const std::string value = Value(label);
    double number = 0;
    // Rejects infinities and NaN as well as text that does not parse.
    if (!formats::ParseDouble(value, number) || !std::isfinite(number)) {
      FailBefore(std::string("the value of ") + label + " must be a number, not '" + value + "'");
    }
    return number;
  }

  void End() const {
    if (at_ < lines_.size()) Fail("a line after " + std::string(kRepeatMasked) + " that is not understood");
  }

  // Throws naming the line just read.
  [[noreturn]] void FailBefore(const std::string& message) const {
    // at_ - 1 is the line just consumed, so this may be called only after at least one successful
    // read.
    throw formats::FormatError(path_, lines_[at_ - 1].number, message);
  }
  [[noreturn]] void Fail(const std::string& message) const {
    // Points at the unread line, or one past the file when no line is left.
    throw formats::FormatError(path_, HasLine() ? lines_[at_].number : last_ + 1, message);
  }

 private:
  static std::string_view LabelOf(std::string_view text) {
    const auto equals = text.find('=');
    return formats::TrimBlanks(equals == std::string_view::npos ? text : text.substr(0, equals));
  }
  bool HasLine() const { return at_ < lines_.size(); }
  [[noreturn]] void Missing(const char* label) const {
    Fail(std::string("the line ") + label + " is missing" +
         (HasLine() ? " (found '" + lines_[at_].text + "')" : " (the file ends)"));
  }

  std::string path_;
  std::vector<Line> lines_;
  std::size_t at_ = 0;
  std::uint64_t last_ = 0;
};

// An empty value means no seed widths; otherwise every comma-separated field must be a width from
// 1 to MAXWIDTH.
std::vector<int> SeedWidths(ArgumentLines& lines, int maxWidth) {
  const std::string value = lines.Value(kSeedWidths);
  std::vector<int> widths;
  if (value.empty()) return widths;
  std::size_t start = 0;
  // The <= test runs once more after a trailing comma, so '8,' yields an empty last field and
  // fails. '8' alone takes one pass, with comma set to the value's size.
  while (start <= value.size()) {
    const std::size_t comma = std::min(value.find(',', start), value.size());
    std::int64_t width = 0;
    if (!formats::ParseInt(formats::TrimBlanks(std::string_view(value).substr(start, comma - start)), width) || width < 1 ||
        width > maxWidth) {
      lines.FailBefore(std::string("the value of ") + kSeedWidths +
                       " must be widths from 1 to the maximal length, separated by commas, not '" + value + "'");
    }
    widths.push_back(static_cast<int>(width));
    start = comma + 1;
  }
  return widths;
}

}  // namespace

// Each call consumes one line in the file's fixed order, so reordering these calls changes which
// label each line must carry.
GibbsArguments ReadGibbsArguments(const std::string& path) {
  ArgumentLines lines(path);
  GibbsArguments arguments;
  arguments.fasta = lines.Value(kFasta);
  if (arguments.fasta.empty()) lines.FailBefore(std::string(kFasta) + " names no file");
  arguments.output = lines.Value(kOutput);
  if (arguments.output.empty()) lines.FailBefore(std::string(kOutput) + " names no file");
  arguments.useConservation = lines.Flag(kUseConservation);
  arguments.conservationPrefix = lines.Value(kConservationPrefix);
  arguments.conservationLikelihood = lines.Value(kConservationLikelihood);
  // [Strands] may be absent, and strands then stays 2.
  if (lines.Next(kStrands)) arguments.strands = lines.Integer(kStrands, 1, 2);
  arguments.motifs = lines.Integer(kMotifs, 1, 100);
  arguments.meanWidth = lines.Integer(kMeanWidth, 1, kWidestMotif);
  arguments.maxWidth = lines.Integer(kMaxWidth, 1, kWidestMotif);
  if (arguments.maxWidth < arguments.meanWidth) {
    lines.FailBefore(std::string(kMaxWidth) + " must be at least the mean length");
  }
  arguments.seedWidths = SeedWidths(lines, arguments.maxWidth);
  if (!arguments.seedWidths.empty() && arguments.seedWidths.size() != static_cast<std::size_t>(arguments.motifs)) {
    lines.FailBefore(std::string(kSeedWidths) + " must give one width per motif");
  }
  lines.Heading(kSeedMatrices);
  // Every line up to [Init Motif Abundance] is a seed matrix entry; no such lines means no seeds.
  arguments.seedMatrices = lines.Until(kAbundance);
  if (!arguments.seedMatrices.empty() &&
      arguments.seedMatrices.size() != static_cast<std::size_t>(arguments.motifs)) {
    // The cursor now sits on the abundance line, so the error names that line.
    lines.Fail(std::string(kSeedMatrices) + " must be followed by one line per motif (a matrix file or NULL), or none");
  }
  arguments.abundanceFile = lines.Value(kAbundance);
  if (arguments.abundanceFile.empty()) lines.FailBefore(std::string(kAbundance) + " names no file");
  arguments.moduleSize = lines.Real(kModuleSize);
  arguments.moduleLength = lines.Integer(kModuleLength, 0, 1000000000);
  arguments.sampleModuleLength = lines.Flag(kSampleModuleLength);
  arguments.backgroundOrder = lines.Integer(kBackgroundOrder, 0, kHighestOrder);
  arguments.useFittedBackground = lines.Flag(kUseFitted);
  arguments.fittedBackgroundPrefix = lines.Value(kFittedPrefix);
  arguments.iterations = lines.Integer(kIterations, 1, 100000000);
  arguments.repeatMasked = lines.Flag(kRepeatMasked);
  // Any line left after [Use RepeatMasked data?] throws.
  lines.End();
  return arguments;
}

AbundancePriors ReadAbundancePriors(const std::string& path, int motifs) {
  formats::LineReader reader(path);
  AbundancePriors priors;
  std::vector<std::string_view> fields;
  std::string_view line;
  int rows = 0;
  while (reader.Next(line)) {
    const std::string_view row = formats::TrimBlanks(line);
    if (row.empty()) continue;
    formats::SplitTabsOrBlanks(row, fields);
    double plus = 0, minus = 0;
    if (fields.size() != 2 || !formats::ParseDouble(fields[0], plus) || !formats::ParseDouble(fields[1], minus) ||
        !std::isfinite(plus) || !std::isfinite(minus) || plus < 0 || minus < 0) {
      reader.Fail("a row must hold two pseudo-counts of zero or more, for the '+' and the '-' strand");
    }
    // One background row plus one per motif are allowed; the first row beyond them throws at its
    // own line.
    if (++rows > motifs + 1) {
      reader.Fail("more rows than the background and " + std::to_string(motifs) + " motifs");
    }
    if (rows == 1) {
      // The two background counts are summed: 1.5 and 1.5 give 3.
      priors.background = plus + minus;
      if (priors.background <= 0) reader.Fail("the background row must hold a pseudo-count above zero");
    } else {
      priors.motifs.push_back({plus, minus});
    }
  }
  // Too few rows throw pointing one line past the file's last line.
  if (rows != motifs + 1) {
    throw formats::FormatError(path, reader.lineNumber() + 1,
                               "needs a row for the background and one per motif: " + std::to_string(motifs + 1) +
                                   " rows, not " + std::to_string(rows));
  }
  return priors;
}

}  // namespace korvan::tools
