// Single Matrix -> COD: the sites of a weight matrix in a set of genomic
// regions, against a background model, optionally where conservation is high.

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

constexpr const char* kTool = "sitescan_pwm_db";

class MatrixToCodCommand : public Command {
 public:
  int id() const override { return cmd::SingleMatrixToCod; }
  std::string menuText() const override { return "Single Matrix -> COD"; }
  std::string caption() const override { return "Motif Mapping (Matrix)"; }
  std::vector<std::string> tools() const override { return {kTool}; }
  std::string settingsSection() const override { return "MotifMapMatrix"; }

  Form DeclareForm() const override {
    Form form;
    form.Add(ItemSourcePair("MotifFile", "1. Choose a Motif Matrix", &CKorvanProject::MotifMatrices,
                            kMatrixFilter));
    form.Add(CodSourcePair("RegionFile", "2. Choose Genomic Regions", "From external files",
                           CodOpenPicker()));
    form.Add(GenomeChoice("3. Choose a Genome"));
    form.Add(OutputBox("OutputFile", "4. Save Results To", CodSavePicker()));
    form.Add(RealBox("dR", "LR >=", 50.0));
    form.Add(CheckBox("bU", "Include repetitive regions", true));
    // The minimum of 0 keeps the extension from going negative. Execute sends -e only for values
    // above zero.
    form.Add(IntegerBox("m_nRegExt", "Region Extension =", 0, "bp")).minimum = 0;
    AddBackgroundOption(form, "Or, estimate from input sequences using a MC with Order =", "");
    AddConservationOption(form, "Filter by conservation scores", 0);
    // The choice between the two cut-offs is not kept.
    form.settings = {{"MotifFile", Setting::Lines, "MotifFile"},
                     {"RegionFile", Setting::Lines, "RegionFile"},
                     {"RegionDD", Setting::ItemName, "RegionFile"},
                     {"OutputFile", Setting::Lines, "OutputFile"},
                     {"dR", Setting::Double, "dR"},
                     {"CSPercent", Setting::Int, "CSPercent"},
                     {"bU", Setting::Int, "bU"},
                     {"m_nRegExt", Setting::Int, "m_nRegExt"},
                     {"bCS", Setting::Int, "bCS"},
                     {"MotifType", Setting::Int, "MotifFile"},
                     {"RegionType", Setting::Int, "RegionFile"},
                     {"BGType", Setting::Int, "BGType"},
                     {"BGOrde", Setting::Int, "BGOrde"},
                     {"CS1", Setting::Int, "CS1"}};
    return form;
  }

  // The motif, regions, output and genome are checked in that order, and the first message is
  // returned. The cut-off, repeat flag and extension are read only after every check passed.
  std::optional<std::string> Validate(Form& form, const CommandContext& context) override {
    if (auto message = TakeSource(form["MotifFile"], kNoMotif, motifPath_)) return message;
    if (auto message = TakeSource(form["RegionFile"], "Please specify a region!", regionPath_)) {
      return message;
    }
    outputPath_ = form["OutputFile"].text;
    if (outputPath_.empty()) return kNoOutput;
    // TakeGenome sets genome, which TakeBackground and TakeConservation dereference. Both are
    // reached only when TakeGenome returned no message.
    const CGenomeDatabaseItem* genome = nullptr;
    if (auto message = TakeGenome(form, genome, genome_)) return message;
    if (auto message = TakeBackground(form, *genome, genome_)) return message;
    if (auto message = TakeConservation(form, *genome, context.platform, genome_)) return message;
    ratio_ = form["dR"].real;
    repeats_ = form["bU"].number != 0;
    extension_ = form["m_nRegExt"].number;
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // The genome's sequence folder goes with -gd and the region file with -i. The ratio is printed
    // by %f, so the default 50.0 becomes "-r 50.000000".
    std::string line = Sprintf("\"%s%s\" -m %s -gd %s -i %s -o %s -r %f",
                               context.installation.toolFolder.c_str(), kTool,
                               QuotePath(motifPath_).c_str(),
                               QuotePath(genome_.sequenceFolder).c_str(),
                               QuotePath(regionPath_).c_str(), QuotePath(outputPath_).c_str(), ratio_);
    // Background and conservation arguments follow the fixed ones. BackgroundArguments is called
    // with true here, where the level comparison passes false.
    line += BackgroundArguments(genome_, true) + ConservationArguments(genome_);
    // bU is ticked by default, so "-u 1" is sent unless the person clears the box.
    if (repeats_) line += " -u 1";
    // With the default 0 nothing is added. An extension of 150 adds " -e 150".
    if (extension_ > 0) line += Sprintf(" -e %i", extension_);
    // The output is opened as a COD table and registered with the COD type.
    RunAndOpenTable(context, line, {}, types::COD, TableKind::COD, outputPath_);
  }

 private:
  // These are filled by Validate and read by Execute, which assumes Validate returned no message.
  std::string motifPath_, regionPath_, outputPath_;
  MotifGenome genome_;
  double ratio_ = 0;
  bool repeats_ = false;
  int extension_ = 0;
};

}  // namespace

std::unique_ptr<Command> MakeMatrixToCodCommand() { return std::make_unique<MatrixToCodCommand>(); }

}  // namespace korvan
