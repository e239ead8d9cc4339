/*
 * Reads the array_import argument file into an ImportArguments, with the ArgumentLines calls
 * following the file's fixed order of lines, so that order must not change. The counts read first
 * decide how many names follow in [Libraries] and, for each sample, in [Arrays]. Each folder gets
 * a trailing separator so that CelPath and BpmapPath can simply concatenate.
 */
#include "arrays/import_arguments.h"

#include <cmath>

#include "arrays/argument_lines.h"

namespace korvan::tools {

namespace {

// Upper bound for the library and sample counts; Count accepts zero and its callers reject it.
constexpr std::int64_t kLargestCount = 1000000;

std::int64_t Count(ArgumentLines& in, const std::string& label) { return in.Integer(label, 0, kLargestCount); }

bool Flag(ArgumentLines& in, const std::string& label) { return in.Integer(label, 0, 1) == 1; }

// A line opening with '[' or '>' is a label or a sample line, which here means the list held fewer
// names than its count.
std::string Name(ArgumentLines& in, const std::string& what) {
  const std::string name(in.Next(what));
  if (name.front() == '[' || name.front() == '>') in.Fail("expected " + what);
  return name;
}

// The alias is everything after '>', so ">" alone yields an empty alias.
std::string Alias(ArgumentLines& in) {
  const std::string_view line = in.Next("a sample line \">NAME\"");
  if (line.front() != '>') in.Fail("expected a sample line \">NAME\"");
  return std::string(line.substr(1));
}

// "cel" becomes "cel/", while "cel/", "cel\\" and "" stay as they are, so an empty folder leaves
// names relative.
std::string Folder(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

}  // namespace

ImportArguments ReadImportArguments(const std::string& path) {
  ArgumentLines in(path);
  ImportArguments a;
  a.title = std::string(in.Value("[Project title]"));
  if (a.title.empty()) in.Fail("the project title is empty");
  a.celFolder = Folder(std::string(in.Value("[CEL directory]")));
  a.bpmapFolder = Folder(std::string(in.Value("[BPMAP directory]")));
  a.workingFolder = Folder(std::string(in.Value("[Working directory]")));
  const std::int64_t libraries = Count(in, "[No. of Libraries]");
  if (libraries == 0) in.Fail("the dataset has no library");
  in.Section("[Libraries]");
  for (std::int64_t i = 0; i < libraries; ++i) a.libraries.push_back(Name(in, "a BPMAP file name"));
  const std::int64_t samples = Count(in, "[No. of Samples]");
  if (samples == 0) in.Fail("the dataset has no sample");
  in.Section("[Arrays]");
  for (std::int64_t s = 0; s < samples; ++s) {
    ImportSample sample;
    sample.alias = Alias(in);
    // Exactly one CEL name per library follows each alias, matched to the libraries by position.
    for (std::int64_t i = 0; i < libraries; ++i) sample.arrays.push_back(Name(in, "a CEL file name"));
    a.samples.push_back(std::move(sample));
  }
  a.removeMasked = Flag(in, "[Remove masked cells in the CEL files] (1:yes; 0:no)");
  a.removeOutliers = Flag(in, "[Remove outlier cells in the CEL files] (1:yes; 0:no)");
  a.normalise = Flag(in, "[Apply normalization before computing intensity] (1:yes; 0:no)");
  a.lowerBefore = in.Real("[Truncation lower bound before normalization]");
  a.log2Before = Flag(in, "[Take log2 transformation before normalization] (1:yes; 0:no)");
  a.intensity = static_cast<ProbeIntensity>(in.Integer("[How to compute intensity] (0: PM only, 1: PM-MM)", 0, 1));
  a.lowerAfter = in.Real("[Truncation lower bound after intensity computation]");
  a.log2After = Flag(in, "[Take log2 transformation after intensity computation] (1:yes; 0:no)");
  a.output = static_cast<ImportOutput>(
      in.Integer("[Output mode] (0: multiple BAR, 1: single BAR, 2: single TXT)", 0, 2));
  return a;
}

}  // namespace korvan::tools
