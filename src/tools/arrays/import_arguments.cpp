#include "arrays/import_arguments.h"

#include <cmath>

#include "formats/fields.h"
#include "formats/line_reader.h"

namespace korvan::tools {

namespace {

using formats::LineReader;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Lines are taken in order; blank lines between them are passed over.
class ArgumentLines {
 public:
  explicit ArgumentLines(const std::string& path) : lines_(path) {}

  std::string_view Next(const std::string& expected) {
    std::string_view line;
    while (lines_.Next(line)) {
      if (!Trim(line).empty()) return line;
    }
    lines_.Fail("the file ends where \"" + expected + "\" was expected");
  }

  // The text after the label's "=", blanks around it removed.
  std::string Value(const std::string& label) {
    const std::string_view line = Next(label);
    if (!formats::StartsWith(line, label)) lines_.Fail("expected the line \"" + label + " = ...\"");
    std::string_view rest = line.substr(label.size());
    const std::size_t equals = rest.find('=');
    if (equals == std::string_view::npos || !Trim(rest.substr(0, equals)).empty()) {
      lines_.Fail("expected \"=\" after " + label);
    }
    return std::string(Trim(rest.substr(equals + 1)));
  }

  std::int64_t Count(const std::string& label) {
    const std::string text = Value(label);
    std::int64_t value = 0;
    if (!formats::ParseInt(text, value) || value < 0) lines_.Fail(label + " must be a whole number >= 0");
    return value;
  }

  std::int64_t Choice(const std::string& label, std::int64_t highest) {
    const std::string text = Value(label);
    std::int64_t value = 0;
    if (!formats::ParseInt(text, value) || value < 0 || value > highest) {
      lines_.Fail(label + " must be a whole number from 0 to " + std::to_string(highest));
    }
    return value;
  }

  double Real(const std::string& label) {
    const std::string text = Value(label);
    double value = 0;
    if (!formats::ParseDouble(text, value) || !std::isfinite(value)) lines_.Fail(label + " must be a number");
    return value;
  }

  void Exactly(const std::string& line) {
    if (Trim(Next(line)) != line) lines_.Fail("expected the line \"" + line + "\"");
  }

  std::string Name(const std::string& what) {
    const std::string name(Trim(Next(what)));
    if (name.front() == '[' || name.front() == '>') lines_.Fail("expected " + what);
    return name;
  }

  std::string Alias() {
    const std::string_view line = Trim(Next("a sample line \">NAME\""));
    if (line.front() != '>') lines_.Fail("expected a sample line \">NAME\"");
    return std::string(line.substr(1));
  }

  [[noreturn]] void Fail(const std::string& message) { lines_.Fail(message); }

 private:
  LineReader lines_;
};

std::string Folder(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

}  // namespace

ImportArguments ReadImportArguments(const std::string& path) {
  ArgumentLines in(path);
  ImportArguments a;
  a.title = in.Value("[Project title]");
  if (a.title.empty()) in.Fail("the project title is empty");
  a.celFolder = Folder(in.Value("[CEL directory]"));
  a.bpmapFolder = Folder(in.Value("[BPMAP directory]"));
  a.workingFolder = Folder(in.Value("[Working directory]"));
  const std::int64_t libraries = in.Count("[No. of Libraries]");
  if (libraries == 0) in.Fail("the dataset has no library");
  in.Exactly("[Libraries]");
  for (std::int64_t i = 0; i < libraries; ++i) a.libraries.push_back(in.Name("a BPMAP file name"));
  const std::int64_t samples = in.Count("[No. of Samples]");
  if (samples == 0) in.Fail("the dataset has no sample");
  in.Exactly("[Arrays]");
  for (std::int64_t s = 0; s < samples; ++s) {
    ImportSample sample;
    sample.alias = in.Alias();
    for (std::int64_t i = 0; i < libraries; ++i) sample.arrays.push_back(in.Name("a CEL file name"));
    a.samples.push_back(std::move(sample));
  }
  a.removeMasked = in.Choice("[Remove masked cells in the CEL files] (1:yes; 0:no)", 1) == 1;
  a.removeOutliers = in.Choice("[Remove outlier cells in the CEL files] (1:yes; 0:no)", 1) == 1;
  a.normalise = in.Choice("[Apply normalization before computing intensity] (1:yes; 0:no)", 1) == 1;
  a.lowerBefore = in.Real("[Truncation lower bound before normalization]");
  a.log2Before = in.Choice("[Take log2 transformation before normalization] (1:yes; 0:no)", 1) == 1;
  a.intensity = static_cast<ProbeIntensity>(in.Choice("[How to compute intensity] (0: PM only, 1: PM-MM)", 1));
  a.lowerAfter = in.Real("[Truncation lower bound after intensity computation]");
  a.log2After = in.Choice("[Take log2 transformation after intensity computation] (1:yes; 0:no)", 1) == 1;
  a.output = static_cast<ImportOutput>(
      in.Choice("[Output mode] (0: multiple BAR, 1: single BAR, 2: single TXT)", 2));
  return a;
}

}  // namespace korvan::tools
