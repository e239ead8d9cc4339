/*
 * Reads the peak-finding argument file into a PeaksArguments, with the ArgumentLines calls
 * following the file's fixed order of lines. For each sample, the [Data] section holds a
 * GROUP->ALIAS line followed by one BAR file per library, resolved against the working directory.
 * The pattern line goes through ParsePattern, which splits it into comparisons and each comparison
 * into comma lists of terms via ParseTerm; the resulting Contrasts are then matched to the
 * comparison type by CheckComparisonType. GroupLines reads the two lists of group sets, and a
 * single trailing [Random Seed] line may replace the default seed.
 */
#include "arrays/peaks_arguments.h"

#include <algorithm>
#include <cmath>

#include "arrays/argument_lines.h"
#include "formats/fields.h"
#include "formats/format_error.h"
#include "formats/line_reader.h"
#include "formats/sequence_folder.h"

namespace korvan::tools {

namespace {

// Upper bound for window, length and count settings, which keeps them within the int range they
// are cast to.
constexpr std::int64_t kLarge = 1000000000;

// COUNT lines of group numbers, each group once over all of them.
std::vector<std::vector<int>> GroupLines(ArgumentLines& lines, const std::string& label, int groups) {
  const auto count = lines.Integer(label, 1, groups);
  std::vector<std::vector<int>> sets;
  std::vector<bool> seen(static_cast<std::size_t>(groups) + 1, false);
  std::vector<std::string_view> fields;
  for (std::int64_t k = 0; k < count; ++k) {
    const std::string_view line = lines.Next("line " + std::to_string(k + 1) + " of the groups of " + label);
    formats::SplitTabsOrBlanks(line, fields);
    std::vector<int> set;
    for (const auto field : fields) {
      if (field.empty()) continue;
      std::int64_t group = 0;
      if (!formats::ParseInt(field, group) || group < 1 || group > groups) {
        lines.Fail(label + ": not a group number from 1 to " + std::to_string(groups) + ": " + std::string(field));
      }
      if (seen[static_cast<std::size_t>(group)]) lines.Fail(label + ": group " + std::string(field) + " is listed twice");
      seen[static_cast<std::size_t>(group)] = true;
      set.push_back(static_cast<int>(group));
    }
    sets.push_back(set);
  }
  return sets;
}

// A name starting with '/' is taken as it stands; the caller's names end in ".bar", so front() has
// a character to read.
std::string PathIn(const std::string& folder, std::string_view name) {
  return name.front() == '/' ? std::string(name) : formats::InFolder(folder, name);
}

// Reads a comma list of terms: a part that parses as an integer is a group, and anything else must
// be a finite real constant. So "0" is group 0 and fails while "0.0" is a constant, and "1,2"
// gives two group terms.
bool ParseTerm(std::string_view text, int groups, std::vector<PatternTerm>& terms, std::string& why) {
  terms.clear();
  while (true) {
    const auto comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    PatternTerm term;
    std::int64_t group = 0;
    if (formats::ParseInt(part, group)) {
      if (group < 1 || group > groups) {
        why = "group " + std::string(part) + " is not one of 1 to " + std::to_string(groups) +
              " (write a constant with a decimal point, as 0.0)";
        return false;
      }
      term.group = static_cast<int>(group);
    } else if (!formats::ParseDouble(part, term.constant) || !std::isfinite(term.constant)) {
      why = "not a group number or a constant: '" + std::string(part) + "'";
      return false;
    }
    terms.push_back(term);
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

// Type 1 needs a constant in every contrast, and type 2 needs exactly one contrast between two
// groups; type 3 is not restricted here.
void CheckComparisonType(ArgumentLines& lines, int type, const std::vector<Contrast>& contrasts) {
  const auto withConstant = std::count_if(contrasts.begin(), contrasts.end(), [](const Contrast& c) {
    return c.high.isConstant() || c.low.isConstant();
  });
  if (type == 1 && withConstant != static_cast<std::ptrdiff_t>(contrasts.size())) {
    lines.Fail("a one-sample comparison compares groups with constants, as 1>0.0");
  }
  if (type == 2 && (contrasts.size() != 1 || withConstant != 0)) {
    lines.Fail("a two-sample comparison compares two groups, as 1>2");
  }
}

}  // namespace

// Each blank-separated comparison is a chain of comma lists joined by '<' or '>', and each
// neighbouring pair of lists expands into every pairing of their terms, the greater side first. So
// "1,2>3" gives 1>3 and 2>3, "1<2" gives 2>1, and "1>2>3" gives 1>2 and 2>3 but not 1>3. On
// failure WHY holds the reason and CONTRASTS may hold the contrasts found so far.
bool ParsePattern(const std::string& text, int groups, std::vector<Contrast>& contrasts, std::string& why) {
  contrasts.clear();
  std::vector<std::string_view> comparisons;
  formats::SplitTabsOrBlanks(text, comparisons);
  std::vector<PatternTerm> previous, terms;
  for (std::string_view comparison : comparisons) {
    if (comparison.empty()) continue;
    previous.clear();
    char op = 0;
    while (true) {
      const auto next = comparison.find_first_of("<>");
      // With no further operator, substr takes the rest of the comparison.
      if (!ParseTerm(comparison.substr(0, next), groups, terms, why)) return false;
      if (op != 0) {
        for (const auto& a : previous) {
          for (const auto& b : terms) {
            if (a.isConstant() && b.isConstant()) {
              why = "a comparison of two constants";
              return false;
            }
            if (!a.isConstant() && a.group == b.group) {
              why = "group " + std::to_string(a.group) + " compared with itself";
              return false;
            }
            contrasts.push_back(op == '>' ? Contrast{a, b} : Contrast{b, a});
          }
        }
      }
      if (next == std::string_view::npos) break;
      op = comparison[next];
      previous = terms;
      comparison.remove_prefix(next + 1);
    }
    // Without an operator the comparison was never shortened, so the message shows it whole.
    if (op == 0) {
      why = "'" + std::string(comparison) + "' compares nothing: write as 1>2 or 1>0.0";
      return false;
    }
  }
  if (contrasts.empty()) {
    why = "the pattern is empty";
    return false;
  }
  return true;
}

PeaksArguments ReadPeaksArguments(const std::string& path) {
  ArgumentLines lines(path);
  PeaksArguments a;
  a.comparisonType = static_cast<int>(lines.Integer("[Comparison Type]", 1, 3));
  a.workingDirectory = std::string(lines.Value("[Working Directory]"));
  a.projectTitle = std::string(lines.Value("[Project Title]"));
  if (a.projectTitle.empty()) lines.Fail("[Project Title] is empty");
  a.libraries = static_cast<int>(lines.Integer("[No. of Libraries]", 1, 10000));
  const auto samples = lines.Integer("[No. of Samples]", 1, 100000);
  a.groups = static_cast<int>(lines.Integer("[No. of Groups]", 1, 100000));
  lines.Section("[Data]");
  for (std::int64_t s = 0; s < samples; ++s) {
    const std::string_view line = lines.Next("sample " + std::to_string(s + 1) + " of [Data]");
    const auto arrow = line.find("->");
    std::int64_t group = 0;
    // Only the text before "->" must be an integer; the alias after it is trimmed but may be
    // empty.
    if (arrow == std::string_view::npos || !formats::ParseInt(formats::TrimBlanks(line.substr(0, arrow)), group)) {
      lines.Fail("expected GROUP->ALIAS for sample " + std::to_string(s + 1) + " of [Data], found: " + std::string(line));
    }
    if (group < 1 || group > a.groups) {
      lines.Fail("the group of sample " + std::to_string(s + 1) + " is not one of 1 to " + std::to_string(a.groups));
    }
    PeaksSample sample{static_cast<int>(group), std::string(formats::TrimBlanks(line.substr(arrow + 2))), {}};
    for (int k = 0; k < a.libraries; ++k) {
      const std::string_view bar = lines.Next("BAR file " + std::to_string(k + 1) + " of sample " + sample.alias);
      // The check is case-sensitive: "A.BAR" fails.
      if (bar.size() < 4 || bar.substr(bar.size() - 4) != ".bar") {
        lines.Fail("expected the BAR file of library " + std::to_string(k + 1) + " of sample " + sample.alias +
                   " (a name ending in .bar), found: " + std::string(bar));
      }
      sample.bars.push_back(PathIn(a.workingDirectory, bar));
    }
    a.samples.push_back(std::move(sample));
  }
  lines.Section("[Patterns of Interest]");
  // The whole pattern sits on the one line that follows the section label.
  a.pattern = std::string(lines.Next("the pattern of [Patterns of Interest]"));
  std::string why;
  if (!ParsePattern(a.pattern, a.groups, a.contrasts, why)) lines.Fail("pattern " + a.pattern + ": " + why);
  CheckComparisonType(lines, a.comparisonType, a.contrasts);
  a.masking = lines.Integer("[Masking Bad Data Points]", 0, 1) == 1;
  a.truncationLower = lines.Real("[Truncation Lower Bound]");
  a.truncationUpper = lines.Real("[Truncation Upper Bound]");
  // Equal bounds pass.
  if (a.truncationLower > a.truncationUpper) lines.Fail("[Truncation Upper Bound] is below the lower bound");
  a.transformation = static_cast<Transformation>(lines.Integer("[Transformation]", 0, 3));
  a.varianceGroups = GroupLines(lines, "[Common Variance Groups]", a.groups);
  a.method = static_cast<CombineMethod>(lines.Integer("[Method to Combine Neighboring Probes]", 0, 1));
  a.fdr = static_cast<FdrMethod>(lines.Integer("[Method to Compute FDR]", 0, 3));
  a.halfWindowProbes = static_cast<int>(lines.Integer("[W]", 0, kLarge));
  a.halfWindowBp = static_cast<int>(lines.Integer("[Window Boundary]", 0, kLarge));
  a.standardize = lines.Integer("[Standardize MA Statistics]", 0, 1) == 1;
  a.maCutoff = lines.Real("[Region Boundary Cutoff, MA>]");
  a.expectedLength = static_cast<int>(lines.Integer("[Expected Hybridization Length]", 1, kLarge));
  a.posteriorCutoff = lines.Probability("[Posterior Probability Cutoff, P>]");
  a.g0Selection = lines.Probability("[G0 Selection Criteria, p%]");
  a.g1Selection = lines.Probability("[G1 Selection Criteria, q%]");
  a.selectionOffset = static_cast<int>(lines.Integer("[Selection Offset]", 0, kLarge));
  a.gridSize = static_cast<int>(lines.Integer("[Grid Size]", 2, 10000000));
  a.permutations = static_cast<int>(lines.Integer("[Number of Permutations]", 1, 1000000));
  a.exchangeableGroups = GroupLines(lines, "[Exchangeable Groups]", a.groups);
  a.maxGap = static_cast<int>(lines.Integer("[Max Gap within a Region]", 0, kLarge));
  a.maxInsignificantRun = static_cast<int>(lines.Integer("[Max Run of Insignificant Probes within a Region]", 0, kLarge));
  a.minLength = static_cast<int>(lines.Integer("[Min Region Length]", 0, kLarge));
  a.minSignificantProbes = static_cast<int>(lines.Integer("[Min No. of Significant Probes within a Region]", 0, kLarge));
  a.seed = kDefaultPeaksSeed;
  std::string_view extra;
  // AtEnd yields the next line when one is left; that line must read "[Random Seed] = N" with N a
  // non-negative integer, as "[Random Seed] = 42" giving 42, and nothing may follow it.
  if (!lines.AtEnd(extra)) {
    const std::string label = "[Random Seed]";
    std::int64_t seed = 0;
    const auto equals = extra.find('=');
    if (!formats::StartsWith(extra, label) || equals == std::string_view::npos ||
        !formats::ParseInt(formats::TrimBlanks(extra.substr(equals + 1)), seed) || seed < 0) {
      lines.Fail("unexpected line after the last setting (only [Random Seed] = N may follow): " + std::string(extra));
    }
    a.seed = static_cast<std::uint64_t>(seed);
    if (!lines.AtEnd(extra)) lines.Fail("unexpected line after [Random Seed]: " + std::string(extra));
  }
  return a;
}

}  // namespace korvan::tools
