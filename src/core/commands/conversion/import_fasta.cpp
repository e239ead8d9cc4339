// Database > Import Fasta: builds a genome sequence database from the FASTA
// files beside a chromosome list, then creates the project's default genome
// database or re-points it at the new folder and writes its description
// file, so that "Load Genome Database" reads it back.

#include "commands/command_ids.h"
#include "commands/conversion/conversion_commands.h"
#include "commands/form_blocks.h"
#include "fileio/atomic_file.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/messages.h"
#include "project/project.h"
#include "project/workspace_writer.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr const char* kTool = "seqdb_build";

constexpr const char* kInput = "ChromosomeList";
constexpr const char* kOutput = "OutputFolder";
constexpr const char* kSpecies = "Species";
constexpr const char* kAssembly = "Assembly";

// The path up to and including its last separator; empty when it has none.
std::string FolderPart(const std::string& path) {
  const std::size_t last = path.rfind(kNativeSeparator);
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

class ImportFastaCommand : public Command {
 public:
  int id() const override { return cmd::ImportFasta; }
  std::string menuText() const override { return "Import Fasta"; }
  std::string caption() const override { return "File Conversion (FASTA -> SQ)"; }
  std::vector<std::string> tools() const override { return {kTool}; }

  Form DeclareForm() const override {
    Form form;
    Field input;
    input.kind = FieldKind::InputPath;
    input.key = kInput;
    input.group = "1. Input";
    input.picker.filter = "All Files (chrlist.txt)|chrlist.txt||";
    input.picker.mustExist = true;
    form.Add(std::move(input));
    Picker folder;
    folder.folder = true;
    form.Add(OutputBox(kOutput, "2. Output", folder));
    form.Add(TextBox(kSpecies, "Species"));
    form.Add(TextBox(kAssembly, "Assembly"));
    return form;
  }

  void DeriveDefaults(Form& form, const CommandContext& context) const override {
    const CGenomeDatabaseItem* genome = context.project.defaultGenome();
    if (genome == nullptr) return;
    form[kSpecies].text = genome->species;
    form[kAssembly].text = genome->assembly;
    form[kOutput].text = genome->databaseFolder;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    species_ = form[kSpecies].text;
    if (species_.empty()) return "Please specify a species!";
    assembly_ = form[kAssembly].text;
    if (assembly_.empty()) return "Please specify an assembly!";
    input_ = form[kInput].text;
    if (input_.empty()) return "Please specify an input file!";
    output_ = form[kOutput].text;
    if (output_.empty()) return "Please specify an output file!";
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    const std::string line =
        Sprintf("\"%s%s\" -d %s -o %s", context.installation.toolFolder.c_str(), kTool,
                QuotePath(FolderPart(input_)).c_str(),
                QuotePath(output_ + kNativeSeparator).c_str());
    if (context.project.RunCommand(line, output_, true) != 0) return;

    CKorvanProject& project = context.project;
    const std::string name = species_ + "_" + assembly_ + ".kvs";
    CGenomeDatabaseItem* genome = project.defaultGenome();
    if (genome == nullptr) {
      genome = AddNewGenome(project, name);
      if (genome == nullptr) {
        context.platform.message(msg::kCannotAddItem);
        return;
      }
      project.setModified();
      project.SetDefaultGenome(genome);
    }

    // A kept database folder ends with its separator; the box may not.
    const std::string folder = WithTrailingBackslash(output_);
    if (genome->databaseFolder != folder) {
      genome->filePath.clear();
      genome->databaseFolder = folder;
    }
    if (genome->filePath.empty()) {
      project.RenameItem(*genome, name);
      genome->filePath = folder + name;
      genome->subList(CGenomeDatabaseItem::Sequence).filePath = folder;
    }
    genome->species = species_;
    genome->assembly = assembly_;

    std::string text;
    WriteItemSection(*genome, text, "item1");
    if (!WriteFileAtomically(genome->filePath, text)) {
      context.platform.message(msg::kCannotOpenDestination);
    }
  }

 private:
  // A new default-flagged genome database named for its description file;
  // the item of that name when the project holds it already; null when the
  // add was refused.
  static CGenomeDatabaseItem* AddNewGenome(CKorvanProject& project, const std::string& name) {
    auto item = std::make_unique<CGenomeDatabaseItem>(name);
    item->defaultFlag = 1;
    item->removable = 1;
    CGenomeDatabaseItem* added = item.get();
    switch (project.AddItem(std::move(item))) {
      case kAdded:
        return added;
      case kAlreadyPresent:
        for (CItem* existing : project.GenomeDatabases()) {
          if (existing->name == name) return dynamic_cast<CGenomeDatabaseItem*>(existing);
        }
        return nullptr;
      case kAddRefused:
        return nullptr;
    }
    return nullptr;
  }

  std::string species_, assembly_, input_, output_;
};

}  // namespace

std::unique_ptr<Command> MakeImportFastaCommand() {
  return std::make_unique<ImportFastaCommand>();
}

}  // namespace korvan
