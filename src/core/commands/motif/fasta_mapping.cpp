// Single Consensus -> FASTA and Single Matrix -> FASTA: the sites of a motif
// in the sequences of a FASTA file, which the tools take as a folder and a
// file name.

#include "commands/command_ids.h"
#include "commands/command_steps.h"
#include "commands/form_blocks.h"
#include "commands/motif/motif_blocks.h"
#include "commands/motif/motif_commands.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

// Tool names for the two FASTA mappers, named in tools() and put in the command line by LineStart.
constexpr const char* kConsensusTool = "sitescan_word_fa";
constexpr const char* kMatrixTool = "sitescan_pwm_fa";

// The motif, the sequences and the output, with their checks; the members
// add their own values.
class FastaMappingCommand : public Command {
 protected:
  // Unlike the COD and curve commands there is no genome choice: the sequences come from a FASTA
  // item or file, so nothing here needs a genome database.
  Form FastaForm(const char* motifGroup, ItemQuery motifs, const char* motifFilter) const {
    Form form;
    form.Add(ItemSourcePair("MotifFile", motifGroup, motifs, motifFilter));
    form.Add(ItemSourcePair("FastaFile", "2. Choose Sequences", &CKorvanProject::FastaSequences,
                            kFastaFilter));
    form.Add(OutputBox("OutputFile", "3. Save Results To", CodSavePicker()));
    return form;
  }

  // The motif, the sequences, then the output are checked in that order and the first failure's
  // message is returned; paths already taken keep their values.
  std::optional<std::string> TakeInputs(const Form& form) {
    if (auto message = TakeSource(form["MotifFile"], kNoMotif, motifPath_)) return message;
    if (auto message = TakeSource(form["FastaFile"], kNoRegions, fastaPath_)) return message;
    outputPath_ = form["OutputFile"].text;
    if (outputPath_.empty()) return kNoOutput;
    return std::nullopt;
  }

  // "\"%sTOOL\" -m %s -d %s -i %s -o %s". A file given without a folder is
  // read from the current one.
  std::string LineStart(const CommandContext& context, const char* tool) const {
    // The FASTA path is split in two: its folder part goes after -d and its bare file name after
    // -i, so a path data/in.fa is passed as the folder part and "in.fa", each quoted.
    return Sprintf("\"%s%s\" -m %s -d %s -i %s -o %s", context.installation.toolFolder.c_str(), tool,
                   QuotePath(motifPath_).c_str(), QuotePath(FolderPathOrDot(FolderOf(fastaPath_))).c_str(),
                   QuotePath(FileNameOf(fastaPath_)).c_str(), QuotePath(outputPath_).c_str());
  }

  void RunAndOpen(const CommandContext& context, const std::string& line) const {
    // Both mappers write COD tables, so both open the output as COD.
    RunAndOpenTable(context, line, {}, types::COD, TableKind::COD, outputPath_);
  }

 private:
  // Private: subclasses reach these paths only through TakeInputs and LineStart.
  std::string motifPath_, fastaPath_, outputPath_;
};

class ConsensusToFastaCommand : public FastaMappingCommand {
 public:
  int id() const override { return cmd::SingleConsensusToFasta; }
  std::string menuText() const override { return "Single Consensus -> FASTA"; }
  std::string caption() const override { return "Motif Mapping (Consensus)"; }
  std::vector<std::string> tools() const override { return {kConsensusTool}; }

  Form DeclareForm() const override {
    Form form = FastaForm("1. Choose a Motif Consensus", &CKorvanProject::MotifConsensuses,
                          kConsensusFilter);
    AddMismatchBoxes(form);
    return form;
  }

  // The context is unused: no step here depends on the platform or a genome.
  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    if (auto message = TakeInputs(form)) return message;
    // TakeMismatches returns a value rather than a message, so it cannot fail and is read last.
    mismatches_ = TakeMismatches(form);
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // With mismatch counts 2 and 0 the line ends " -mc 2 -md 0".
    RunAndOpen(context, LineStart(context, kConsensusTool) +
                            Sprintf(" -mc %d -md %d", mismatches_.consensus, mismatches_.degenerate));
  }

 private:
  Mismatches mismatches_;
};

class MatrixToFastaCommand : public FastaMappingCommand {
 public:
  int id() const override { return cmd::SingleMatrixToFasta; }
  std::string menuText() const override { return "Single Matrix -> FASTA"; }
  std::string caption() const override { return "Motif Mapping (Matrix)"; }
  std::vector<std::string> tools() const override { return {kMatrixTool}; }

  Form DeclareForm() const override {
    Form form =
        FastaForm("1. Choose a Motif Matrix", &CKorvanProject::MotifMatrices, kMatrixFilter);
    form.Add(RealBox("dR", "Likelihood Ratio (LR) >=", 500.0));
    // The Markov order defaults to 3, with a minimum of 0 set on the field; the key "BGOrde" is
    // spelled the same in Validate and must stay so.
    form.Add(IntegerBox("BGOrde", "Order of Background Markov Chain =", 3)).minimum = 0;
    return form;
  }

  // Ratio and order are read only after the inputs pass; neither read can fail.
  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    if (auto message = TakeInputs(form)) return message;
    ratio_ = form["dR"].real;
    order_ = form["BGOrde"].number;
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // With the defaults the options read " -r 500.000000 -b 3", since %f prints six decimals.
    RunAndOpen(context, LineStart(context, kMatrixTool) + Sprintf(" -r %f -b %d", ratio_, order_));
  }

 private:
  double ratio_ = 0;
  int order_ = 0;
};

}  // namespace

// Each call makes a new, separately owned command whose paths start empty.
std::unique_ptr<Command> MakeConsensusToFastaCommand() {
  return std::make_unique<ConsensusToFastaCommand>();
}
std::unique_ptr<Command> MakeMatrixToFastaCommand() {
  return std::make_unique<MatrixToFastaCommand>();
}

}  // namespace korvan
