#pragma once
// The fields of an analysis command's dialog as data: what each holds, its
// default, its label and group, and which settings keys keep it. The window
// renders a form as a dialog; korvan-cli fills the same form from KEY=VALUE.

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvan {

class CItem;
class CKorvanProject;

enum class FieldKind {
  SourcePair,  // "From the current project" item list / "From external files" path
  Genome,      // genome database choice with "Advanced ..."
  InputPath,   // a file to read, with a "..." open picker
  OutputPath,  // a file to write, with a "..." save picker
  Integer,
  Real,
  Check,
  Radio,     // one of options, by index
  ItemList,  // several project items
  Item,      // one project item from a combo box
  Text,
};

// Which project items a list offers.
using ItemQuery = std::vector<CItem*> (CKorvanProject::*)() const;

struct Picker {
  std::string filter;      // "" shows all files
  std::string defaultExt;  // save pickers only
  bool mustExist = false;
  // Several files: the box gets the chosen paths, each followed by the
  // separator, or joined by it when separatorAfterLast is off.
  bool multi = false;
  std::string multiSeparator = " ";
  bool separatorAfterLast = true;
  // A folder is chosen (BrowseForFolder from the box's text).
  bool folder = false;
  // A folder is chosen in the folder browser with this title (CFolderDialog,
  // starting at the box's folder) rather than with BrowseForFolder.
  std::string chooserTitle;
  // A save picker asks before overwriting unless this check box is on.
  std::string noOverwritePromptWhenChecked;
};

struct Field {
  FieldKind kind = FieldKind::Text;
  std::string key;    // the key korvan-cli takes; the settings key where it has one
  std::string group;  // title of the group box it sits in ("" none)
  std::string label;  // label, check box text
  std::vector<std::string> options;  // radio labels; source pair: the two radio labels
  std::string unit;                  // text after a numeric box ("bp")
  ItemQuery query = nullptr;         // source pair, item list, item
  Picker picker;                     // paths, and the external side of a source pair
  // An output path that also names other files the command writes: the
  // path with each of these appended ("BASE" writing "BASE.kvs" too).
  std::vector<std::string> alsoWrites;
  std::string enabledByCheck;        // key of the check box that enables this field
  bool multiLine = false;            // a text box of several lines
  // Key of the radio group whose choice enabledByChoice enables this field.
  std::string enabledByRadio;
  int enabledByChoice = 0;
  int page = 0;                      // a property sheet's page it sits on (Form::pages)
  // The range an integer box accepts; outside it the entry is refused
  // before the command's own checks.
  int minimum = std::numeric_limits<int>::min();
  int maximum = std::numeric_limits<int>::max();

  // Values. number: integer, check (0/1), radio index, source pair (0
  // project, 1 external). text: paths and texts, a source pair's external
  // path. item: genome, a source pair's project item.
  int number = 0;
  double real = 0;
  std::string text;
  CItem* item = nullptr;
  std::vector<CItem*> selection;
  std::vector<CItem*> candidates;  // as the dialog lists them, sorted by name

  // The text of the value as korvan-cli's help shows the default.
  std::string DefaultText() const;
};

// How a settings key is exchanged.
struct Setting {
  enum Kind {
    Int,        // the field's number, "%i"
    Double,     // the field's real, "%f"
    Lines,      // the field's text, one key per line (key0, key1, ...)
    StoreOnly,  // a value the command derives at OK; loading shows nothing
    // The first file of a multi-file box (FileListOf) under the key itself;
    // loading puts the stored path alone into the box.
    FirstFile,
    // The name of the item a source pair or genome choice selects, as a
    // combo box's text: loading selects the candidate with exactly that
    // name and keeps the preselection when none has it.
    ItemName,
    // A radio group's chosen option by its text, as a combo box's text:
    // loading chooses the option with exactly that text.
    OptionText,
  };
  Setting(std::string key, Kind kind, std::string fieldKey = {}, std::string section = {})
      : key(std::move(key)), kind(kind), fieldKey(std::move(fieldKey)), section(std::move(section)) {}

  std::string key;
  Kind kind;
  std::string fieldKey;  // the field it exchanges (not for StoreOnly)
  // A sheet page that keeps its own settings section names it here; empty
  // means the command's section.
  std::string section;
};

class Form {
 public:
  std::vector<Field> fields;
  std::vector<Setting> settings;  // in the order they are written
  // A property sheet's page titles in tab order; empty for a plain dialog.
  std::vector<std::string> pages;
  // Values of StoreOnly settings, set while validating, and values a sheet
  // keeps beside its fields (texts a page check cleans).
  std::vector<std::pair<std::string, std::string>> derived;

  Field& Add(Field field);
  Field* Find(const std::string& key);
  const Field* Find(const std::string& key) const;
  Field& operator[](const std::string& key);
  const Field& operator[](const std::string& key) const;

  // A field is enabled unless a check box that governs it is off or the
  // radio group that governs it has another choice.
  bool IsEnabled(const Field& field) const;
  void SetDerived(const std::string& key, std::string value);
  // The derived value of the key; empty when there is none.
  std::string Derived(const std::string& key) const;
};

// The refusal of an integer outside its field's range, as the platform's
// range check words it; nothing when the value fits.
std::optional<std::string> RangeProblem(const Field& field);

// The path a source pair gives: the external text, or the selected item's
// file path; nothing when the project side has no selection.
std::optional<std::string> SourcePath(const Field& sourcePair);

// The files of a multi-file box: its text split at every separator of its
// picker, in order and untrimmed. Empty pieces (a separator at the end, two
// in a row) name no file.
std::vector<std::string> FileListOf(const Field& field);

}  // namespace korvan
