// Gibbs Motif Sampler: new motifs in a set of sequences. The tool takes its
// parameters from an argument file and a prior pseudo-count file written
// beside the output, and leaves a workspace file of its results there,
// which joins the project.

#include "commands/motif/gibbs_sampler.h"

#include "commands/command_ids.h"
#include "commands/form_blocks.h"
#include "fileio/atomic_file.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr const char* kTool = "gibbs_discover";
// The files named by the output path: the tool's results as a workspace
// file, and the two files it reads.
constexpr const char* kResultsSuffix = ".kvs";
constexpr const char* kPseudoCountSuffix = ".freqp";
constexpr const char* kArgumentSuffix = ".arg";

constexpr int kBasicsPage = 0;
constexpr int kAdvancedPage = 1;
constexpr const char* kAdvancedSection = "MotifSamplerAdvPage";

constexpr const char* kPseudoCountNote =
    "col(1): '+'; col(2): '-'; row(1): background; row(i+1): motif(i)";
constexpr const char* kInconsistentPseudoCounts =
    "Please reset prior pseudocount or motif number so that they are consistent!\n";
constexpr const char* kCannotWritePseudoCounts = "Cannot write prior pseudo counts to argument file!";
constexpr const char* kCannotWriteArguments = "Cannot write parameter settings to argument file!";

// The background row and one row per motif, as the tool's defaults.
std::string DefaultPseudoCountRows(int motifs) {
  std::string rows = "1000 0\r\n";
  for (int i = 0; i < motifs; ++i) rows += "2 2\r\n";
  return rows;
}

// The lines of a pseudo-count text that hold something, trimmed of blanks
// and tabs, each ended by CR LF; counts them.
std::string PseudoCountRowsOf(std::string_view text, int& count) {
  std::string rows;
  count = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view row = Trim(text.substr(start, end - start));
    if (!row.empty()) {
      rows.append(row).append("\r\n");
      ++count;
    }
    start = end + 1;
  }
  return rows;
}

// The project's FASTA items, or any file: the open picker has no filter.
Field FastaSourcePair() {
  Field field;
  field.kind = FieldKind::SourcePair;
  field.key = "InputFile";
  field.group = "Specify Input Sequences";
  field.options = {"From the current project", "From external files"};
  field.query = &CKorvanProject::FastaSequences;
  return field;
}

Field PseudoCountBox(int motifs) {
  Field field;
  field.kind = FieldKind::Text;
  field.key = "strPriorPseudo";
  field.group = "Initial Abundance (Pseudocounts)";
  field.label = kPseudoCountNote;
  std::string rows = DefaultPseudoCountRows(motifs);
  field.text = rows.substr(0, rows.size() - 2);  // as the box shows them
  field.enabledByRadio = "nPseudoType";  // "User-specified"
  field.enabledByChoice = 1;
  field.multiLine = true;
  return field;
}

class GibbsSamplerCommand : public Command {
 public:
  int id() const override { return cmd::GibbsMotifSampler; }
  std::string menuText() const override { return "Gibbs Motif Sampler"; }
  std::string caption() const override { return "Gibbs Motif Sampler"; }
  std::vector<std::string> tools() const override { return {kTool}; }
  std::string settingsSection() const override { return "CMotifSamplerBasicPage"; }

  Form DeclareForm() const override {
    Form form;
    form.pages = {"Basics", "Advanced (Optional)"};
    form.Add(FastaSourcePair());
    form.Add(OutputBox("outFile", "Save Results To")).alsoWrites = {kResultsSuffix, kPseudoCountSuffix,
                                                                   kArgumentSuffix};

    const auto advanced = [&form](Field field) -> Field& {
      field.page = kAdvancedPage;
      return form.Add(std::move(field));
    };
    advanced(IntegerBox("nMotifNum", "No. of Motifs (K) =", 5));
    advanced(IntegerBox("nMeanMotifLen", "Mean Motif Length =", 12, "bp"));
    advanced(IntegerBox("nMaxMotifLen", "Max. Motif Length =", 30, "bp"));
    advanced(IntegerBox("nBGOrder", "Order of Background Markov Chain =", 3));
    advanced(IntegerBox("nSimuNum", "No. of MCMC (simulation) iterations =", 3000));
    advanced(CheckBox("ForwardOnly", "Forward strand only", false));
    advanced(CheckBox("repMask", "Use repeat masked data", false));
    advanced(RadioGroup("nSeedType", "Initial Seeds", {"Default", "User-specified"}));
    advanced(RadioGroup("nPseudoType", "Initial Abundance (Pseudocounts)", {"Default", "User-specified"}));
    advanced(PseudoCountBox(5));

    form.settings = {{"outFile", Setting::Lines, "outFile"}};
    for (const char* key : {"nMotifNum", "nMeanMotifLen", "nMaxMotifLen", "nBGOrder", "nSimuNum"}) {
      form.settings.push_back({key, Setting::Int, key, kAdvancedSection});
    }
    // The strand flag is kept under the Basics page's output key.
    form.settings.push_back({"outFile", Setting::Int, "ForwardOnly", kAdvancedSection});
    for (const char* key : {"repMask", "nSeedType", "nPseudoType"}) {
      form.settings.push_back({key, Setting::Int, key, kAdvancedSection});
    }
    form.settings.push_back({"strPriorPseudo", Setting::Lines, "strPriorPseudo", kAdvancedSection});
    return form;
  }

  std::optional<std::string> LeavePage(int page, Form& form, const CommandContext&) override {
    if (page == kBasicsPage) return TakeBasics(form);
    if (page == kAdvancedPage) return TakeAdvanced(form);
    return std::nullopt;
  }

  // The Basics checks ran as that page was left; the Advanced page's lists
  // are built again from its values, which are those loaded from the
  // settings when the page was never opened.
  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    if (auto message = TakeBasics(form)) return message;
    if (auto message = TakeAdvanced(form)) return message;
    if (!WriteFileAtomically(PseudoCountPath(), pseudoCountRows_)) return kCannotWritePseudoCounts;
    if (!WriteFileAtomically(ArgumentPath(), ArgumentFile())) return kCannotWriteArguments;
    return std::nullopt;
  }

  // The tool prints its progress, so its output is not captured; the log
  // gets the argument file instead.
  void Execute(const CommandContext& context) override {
    context.project.AppendFileToCommandLog(ArgumentPath(), {});
    const std::string line = Sprintf("\"%s%s\" %s", context.installation.toolFolder.c_str(), kTool,
                                     QuotePath(ArgumentPath()).c_str());
    if (context.project.RunCommand(line, {}, false) != 0) return;
    context.project.MergeWorkspace(outputPath_ + kResultsSuffix);
  }

 private:
  std::optional<std::string> TakeBasics(const Form& form) {
    const auto input = SourcePath(form["InputFile"]);
    if (!input) return "No regions selected!";
    if (input->empty()) return "Please specify an input file!";
    inputPath_ = *input;
    outputPath_ = form["outFile"].text;
    if (outputPath_.empty()) return "Please specify an output file!";
    return std::nullopt;
  }

  // The seed and pseudo-count lists of the Advanced page.
  std::optional<std::string> TakeAdvanced(const Form& form) {
    motifs_ = form["nMotifNum"].number;
    meanLength_ = form["nMeanMotifLen"].number;
    maxLength_ = form["nMaxMotifLen"].number;
    backgroundOrder_ = form["nBGOrder"].number;
    iterations_ = form["nSimuNum"].number;
    forwardOnly_ = form["ForwardOnly"].number != 0;
    repeatMasked_ = form["repMask"].number != 0 ? 1 : 0;

    seedLengths_.clear();
    seedMatrices_.clear();
    if (form["nSeedType"].number == 0) {
      for (int i = 0; i < motifs_; ++i) {
        seedLengths_ += Sprintf(i == 0 ? "%d" : ",%d", meanLength_);
        seedMatrices_ += "NULL\n";
      }
    }
    if (form["nPseudoType"].number == 0) {
      pseudoCountRows_ = DefaultPseudoCountRows(motifs_);
      return std::nullopt;
    }
    int rows = 0;
    pseudoCountRows_ = PseudoCountRowsOf(form["strPriorPseudo"].text, rows);
    if (rows != motifs_ + 1) return kInconsistentPseudoCounts;
    return std::nullopt;
  }

  std::string PseudoCountPath() const { return outputPath_ + kPseudoCountSuffix; }
  std::string ArgumentPath() const { return outputPath_ + kArgumentSuffix; }

  // The tool reads the paths up to the line end, so they are not quoted.
  std::string ArgumentFile() const {
    std::string text = Sprintf("[FASTA Sequence] = %s\n", inputPath_.c_str());
    text += Sprintf("[Output File] = %s\n", outputPath_.c_str());
    text += "[Use *.cs?] (0:No; 1:Yes) = 0\n";
    text += "[CS Prefix] = NULL\n";
    text += "[CS Likelihood f] = NULL\n";
    if (forwardOnly_) text += "[Strands] = 1\n";
    text += Sprintf("[Motif Number K] = %d\n", motifs_);
    text += Sprintf("[Mean Motif Length Lamda] = %d\n", meanLength_);
    text += Sprintf("[Maximal Motif Length Allowed] = %d\n", maxLength_);
    text += Sprintf("[Init Motif Length L] = %s\n", seedLengths_.c_str());
    text += "[Init Motif Matrix]\n";
    text += seedMatrices_;
    text += Sprintf("[Init Motif Abundance] = %s\n", PseudoCountPath().c_str());
    text += "[Init Module Size D] = 3.0\n";
    text += "[Module Length] = 100\n";
    text += "[Sample Module Length?] (0:No; 1:Yes) = 0\n";
    text += Sprintf("[Order of Background Markov Chain] = %d\n", backgroundOrder_);
    text += "[Use Fitted Background?] (0:No; 1:Yes) = 0\n";
    text += "[Fitted Background Prefix] = NULL\n";
    text += Sprintf("[MCMC Iteration] = %d\n", iterations_);
    text += Sprintf("[Use RepeatMasked data?] = %d\n", repeatMasked_);
    return text;
  }

  std::string inputPath_, outputPath_;
  int motifs_ = 0, meanLength_ = 0, maxLength_ = 0, backgroundOrder_ = 0, iterations_ = 0;
  bool forwardOnly_ = false;
  int repeatMasked_ = 0;
  std::string seedLengths_, seedMatrices_, pseudoCountRows_;
};

}  // namespace

std::vector<CommandFactory> GibbsCommandFactories() {
  return {[] { return std::make_unique<GibbsSamplerCommand>(); }};
}

}  // namespace korvan
