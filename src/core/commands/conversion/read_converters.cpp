// The read alignment converters: eland_result -> ALN, ILLUMINA -> ALN and
// SAM -> ALN. "1. Input" and "2. Output" are plain path boxes taken as they
// are (no checks at OK); the tool path and both paths pass through
// QuotePath; the run happens in the output's folder and adds nothing.

#include "commands/command_ids.h"
#include "commands/conversion/conversion_commands.h"
#include "commands/form_blocks.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

// These keys are the fields' form keys. The stored setting names are separate literals in each
// settings table.
constexpr const char* kInputPath = "InputPath";
constexpr const char* kOutputPath = "OutputPath";
constexpr const char* kShift = "Shift";
constexpr const char* kMismatches = "Mismatches";
// The key's value matches its stored name, "RevReadOffset". Changing this value renames only the
// form field, because the Eland settings table spells the stored name out on its own.
constexpr const char* kAddReadLength = "RevReadOffset";
constexpr const char* kAppend = "Append";

// The tool names are appended to the installation's tool folder and are also returned from
// tools().
constexpr const char* kElandTool = "readconv_eland";
constexpr const char* kIlluminaTool = "readconv_illumina";
constexpr const char* kSamTool = "readconv_sam";

// Pass true for the input box, which must name an existing file, and false for the output box.
Picker AllFiles(bool mustExist) {
  Picker picker;
  picker.filter = "All Files (*.*)|*.*||";
  picker.mustExist = mustExist;
  return picker;
}

// Shared by all three converters. Validate reads these same keys, so the two must stay in step.
void AddPathBoxes(Form& form) {
  Field input;
  input.kind = FieldKind::InputPath;
  input.key = kInputPath;
  input.group = "1. Input";
  input.picker = AllFiles(true);
  form.Add(std::move(input));
  form.Add(OutputBox(kOutputPath, "2. Output", AllFiles(false)));
}

Field& AddShift(Form& form, int value, const std::string& note) {
  // The label's tail is " bp" followed by the note. The field goes into the "3. Optional" group
  // and is returned so that a caller can adjust it further.
  Field& shift = form.Add(IntegerBox(kShift, "Shift Start = ", value, " bp" + note));
  shift.group = "3. Optional";
  return shift;
}

// The folder and tool are joined first and then quoted as one path, which differs from the region
// converters' template quoting.
std::string ToolPath(const CommandContext& context, const char* tool) {
  return QuotePath(context.installation.toolFolder + tool);
}

// Runs the line in the output's folder; nothing joins the project.
void RunInOutputFolder(const CommandContext& context, const std::string& line,
                       const std::string& output) {
  // RunCommand's result is ignored. Whatever the exit code, no item is added and nothing opens.
  context.project.RunCommand(line, FolderOf(output), true);
}

class ElandToAlnCommand : public Command {
 public:
  int id() const override { return cmd::ElandToAln; }
  std::string menuText() const override { return "eland_result -> ALN"; }
  std::string caption() const override { return "File Conversion (ELAND -> ALN)"; }
  std::vector<std::string> tools() const override { return {kElandTool}; }
  std::string settingsSection() const override { return "Eland2AlnDlg"; }

  Form DeclareForm() const override {
    Form form;
    AddPathBoxes(form);
    // Refers to the Append check box by its key, so it has to equal the key used when that box is
    // added below.
    form[kOutputPath].picker.noOverwritePromptWhenChecked = kAppend;
    AddShift(form, 0, " (This may be half of the read length used in the alignment)");
    const std::string optional = "3. Optional";
    // Add returns a reference to the stored field, which is why the group can be set on its result
    // here.
    form.Add(CheckBox(kAddReadLength, "Add read length to reverse reads", true)).group = optional;
    form.Add(CheckBox(kAppend, "Append to existing file", false)).group = optional;
    Field& mismatches =
        form.Add(IntegerBox(kMismatches, "Mismatches allowed (multi only) 0,1 or 2", 1));
    mismatches.group = optional;
    // These bounds are what RangeProblem checks in Validate.
    mismatches.minimum = 0;
    mismatches.maximum = 2;
    // Each entry pairs a stored setting name and its kind with a field key. Both check boxes are
    // kept as Int, which matches how Validate reads them through number.
    form.settings = {{"Append", Setting::Int, kAppend},
                     {"InputPath", Setting::Lines, kInputPath},
                     {"OutputPath", Setting::Lines, kOutputPath},
                     {"Shift", Setting::Int, kShift},
                     {"Mismatches", Setting::Int, kMismatches},
                     {"RevReadOffset", Setting::Int, kAddReadLength}};
    return form;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    // The window's and korvan-cli's range check refuse the entry already;
    // this keeps a form filled any other way from passing it.
    if (auto problem = RangeProblem(form[kMismatches])) return problem;
    // Execute reads only these members, so Validate must pass before Execute runs. Empty paths are
    // accepted as they are.
    input_ = form[kInputPath].text;
    output_ = form[kOutputPath].text;
    shift_ = form[kShift].number;
    mismatches_ = form[kMismatches].number;
    // Any nonzero value counts as checked.
    append_ = form[kAppend].number != 0;
    addReadLength_ = form[kAddReadLength].number != 0;
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // With the defaults (mismatches 1, shift 0), the line is: quoted tool, then " -m 1 -i ",
    // quoted input, " -o ", quoted output, " -s 0", and finally " -r", because addReadLength
    // starts out on.
    std::string line = Sprintf("%s -m %i -i %s -o %s -s %d",
                               ToolPath(context, kElandTool).c_str(), mismatches_,
                               QuotePath(input_).c_str(), QuotePath(output_).c_str(), shift_);
    // The flags always follow -s, in the order -a then -r.
    if (append_) line += " -a";
    if (addReadLength_) line += " -r";
    RunInOutputFolder(context, line, output_);
  }

 private:
  std::string input_, output_;
  // These starting values match the form's declared defaults: shift 0, mismatches 1, Append off,
  // and add read length on.
  int shift_ = 0, mismatches_ = 1;
  bool append_ = false, addReadLength_ = true;
};

class IlluminaToAlnCommand : public Command {
 public:
  int id() const override { return cmd::IlluminaToAln; }
  std::string menuText() const override { return "ILLUMINA -> ALN"; }
  std::string caption() const override { return "File Conversion (ILLUMINA -> ALN)"; }
  std::vector<std::string> tools() const override { return {kIlluminaTool}; }

  Form DeclareForm() const override {
    Form form;
    AddPathBoxes(form);
    // Illumina starts its shift at 12 bp, and shift_ below uses the same starting value. This
    // command declares no settings table.
    AddShift(form, 12, " (This is half of the read length used in the alignment)");
    return form;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    input_ = form[kInputPath].text;
    output_ = form[kOutputPath].text;
    shift_ = form[kShift].number;
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // Illumina passes no mismatch count or flags, only the input, the output and the shift.
    const std::string line = Sprintf(
        "%s -i %s -o %s -s %d", ToolPath(context, kIlluminaTool).c_str(),
        QuotePath(input_).c_str(), QuotePath(output_).c_str(), shift_);
    RunInOutputFolder(context, line, output_);
  }

 private:
  std::string input_, output_;
  int shift_ = 12;
};

class SamToAlnCommand : public Command {
 public:
  int id() const override { return cmd::SamToAln; }
  std::string menuText() const override { return "SAM -> ALN"; }
  std::string caption() const override { return "File Conversion (SAM -> ALN)"; }
  std::vector<std::string> tools() const override { return {kSamTool}; }
  std::string settingsSection() const override { return "Sam2AlnDlg"; }

  Form DeclareForm() const override {
    Form form;
    AddPathBoxes(form);
    // SAM keeps only the two paths, because its form has no other fields.
    form.settings = {{"InputPath", Setting::Lines, kInputPath},
                     {"OutputPath", Setting::Lines, kOutputPath}};
    return form;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    input_ = form[kInputPath].text;
    output_ = form[kOutputPath].text;
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    const std::string line =
        Sprintf("%s -i %s -o %s", ToolPath(context, kSamTool).c_str(),
                QuotePath(input_).c_str(), QuotePath(output_).c_str());
    RunInOutputFolder(context, line, output_);
  }

 private:
  std::string input_, output_;
};

}  // namespace

std::vector<CommandFactory> ReadConverterFactories() {
  // This order sets where these converters fall in the registry list.
  return {[] { return std::make_unique<ElandToAlnCommand>(); },
          [] { return std::make_unique<IlluminaToAlnCommand>(); },
          [] { return std::make_unique<SamToAlnCommand>(); }};
}

}  // namespace korvan
