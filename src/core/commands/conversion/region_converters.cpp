// The converters with a project source: BAR -> TXT, BED -> COD, COD -> BED
// and FASTA soft mask -> hard mask. One layout: "1. Input" (the source pair
// over one kind of project item) and "2. Output" (a save box), a default
// output derived from the preselected item, both paths quoted by the
// template itself, run in the output's folder, the output added.

#include "commands/command_ids.h"
#include "commands/conversion/conversion_commands.h"
#include "commands/form_blocks.h"
#include "desktop_open.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr const char* kInput = "Input";
constexpr const char* kOutput = "OutFile";

// What happens to the output after a successful run: a region file opens
// in the table viewer as a table of its own kind.
enum class Opening { None, Table, Shell };

struct ConverterKind {
  int id;
  const char* menuText;
  const char* caption;
  const char* settingsSection;  // "" keeps nothing
  const char* tool;
  ItemQuery query;
  Picker inputPicker;
  Picker outputPicker;
  // The default output is the item's path followed by the suffix, or, when
  // replaceExtension is on, its folder and base name followed by it.
  const char* suffix;
  bool replaceExtension;
  TypeCode outputType;
  Opening opening;
};

Picker OpenPicker(std::string filter) {
  Picker picker;
  picker.filter = std::move(filter);
  picker.mustExist = true;
  return picker;
}
Picker SavePicker(std::string filter, std::string ext) {
  Picker picker;
  picker.filter = std::move(filter);
  picker.defaultExt = std::move(ext);
  return picker;
}

const char* kBarFilter = "BAR file (*.bar)|*.bar|All Files (*.*)|*.*||";
const char* kTxtFilter = "TXT file (*.txt)|*.txt|All Files (*.*)|*.*||";
const char* kBedFilter = "BED file (*.bed)|*.bed|All Files (*.*)|*.*||";
const char* kFastaFilter = "FASTA file (*.fa)|*.fa|All Files (*.*)|*.*||";

ConverterKind BarToTxtKind() {
  return {cmd::BarToTxt, "BAR -> TXT", "File Conversion (BAR -> TXT)", "", "signal_bin2txt",
          &CKorvanProject::AllBarSignals, OpenPicker(kBarFilter), SavePicker(kTxtFilter, "txt"),
          ".txt", false, types::TXT, Opening::None};
}

ConverterKind BedToCodKind() {
  return {cmd::BedToCod, "BED -> COD", "BED -> COD", "FileBed2Cod", "regconv_frombed",
          &CKorvanProject::RegionsBED, OpenPicker(kBedFilter), CodSavePicker(),
          ".cod", true, types::COD, Opening::Table};
}

ConverterKind CodToBedKind() {
  return {cmd::CodToBed, "COD -> BED", "COD -> BED", "", "regconv_tobed",
          &CKorvanProject::RegionsCOD, CodOpenPicker(), SavePicker(kBedFilter, "bed"),
          ".bed", true, types::BED, Opening::Table};
}

ConverterKind SoftToHardMaskKind() {
  return {cmd::FastaSoftToHardMask, "FASTA Soft Mask (a,c,g,t) -> Hard Mask (N)",
          "Convert soft-masked FASTA file to hard-masked", "", "fa_hardmask",
          &CKorvanProject::FastaSequences, OpenPicker(kFastaFilter), SavePicker(kFastaFilter, "fa"),
          ".N.fa", true, types::FASTA, Opening::Shell};
}

class RegionConverterCommand : public Command {
 public:
  explicit RegionConverterCommand(ConverterKind spec) : kind_(std::move(spec)) {}

  int id() const override { return kind_.id; }
  std::string menuText() const override { return kind_.menuText; }
  std::string caption() const override { return kind_.caption; }
  std::vector<std::string> tools() const override { return {kind_.tool}; }
  std::string settingsSection() const override { return kind_.settingsSection; }

  Form DeclareForm() const override {
    Form form;
    Field input;
    input.kind = FieldKind::SourcePair;
    input.key = kInput;
    input.group = "1. Input";
    input.options = {"From the current project", "Or, from external files"};
    input.query = kind_.query;
    input.picker = kind_.inputPicker;
    form.Add(std::move(input));
    form.Add(OutputBox(kOutput, "2. Output", kind_.outputPicker));
    if (!std::string(kind_.settingsSection).empty()) {
      form.settings = {{"InputType", Setting::Int, kInput},
                       {"InputFile", Setting::Lines, kInput},
                       {"OutFile", Setting::Lines, kOutput},
                       {"Combo_Input", Setting::ItemName, kInput}};
    }
    return form;
  }

  void DeriveDefaults(Form& form, const CommandContext&) const override {
    const CItem* preselected = form[kInput].item;
    if (preselected == nullptr) return;
    const std::string& path = preselected->filePath;
    form[kOutput].text = kind_.replaceExtension
                             ? FolderOf(path) + BaseNameOf(path) + kind_.suffix
                             : path + kind_.suffix;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    const auto input = SourcePath(form[kInput]);
    if (!input || input->empty()) return "Please specify an input file!";
    input_ = *input;
    output_ = form[kOutput].text;
    if (output_.empty()) return "Please specify an output file!";
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // The template quotes both paths itself; a quote inside one is escaped
    // so that it cannot end them early.
    const std::string line = Sprintf(
        "\"%s%s\" -i \"%s\" -o \"%s\"", context.installation.toolFolder.c_str(), kind_.tool,
        EscapeInQuotes(input_).c_str(), EscapeInQuotes(output_).c_str());
    if (context.project.RunCommand(line, FolderOf(output_), true) != 0) return;
    context.project.AddOutputItem(kind_.outputType, 1, FileNameOf(output_), output_);
    switch (kind_.opening) {
      case Opening::None:
        break;
      case Opening::Table:
        context.platform.openTable(
            output_, kind_.outputType == types::BED ? TableKind::BED : TableKind::COD,
            context.project);
        break;
      case Opening::Shell:
        OpenFileWithDesktop(context.platform, output_);
        break;
    }
  }

 private:
  ConverterKind kind_;
  std::string input_, output_;
};

CommandFactory Factory(ConverterKind (*spec)()) {
  return [spec] { return std::make_unique<RegionConverterCommand>(spec()); };
}

}  // namespace

std::vector<CommandFactory> RegionConverterFactories() {
  return {Factory(BarToTxtKind), Factory(BedToCodKind), Factory(CodToBedKind),
          Factory(SoftToHardMaskKind)};
}

}  // namespace korvan
