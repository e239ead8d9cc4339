#pragma once
// The saved-settings side of a dialog (and of the project's own options):
// one section of the project settings file, read when the dialog opens and
// written when it is confirmed.

#include <string>
#include <string_view>
#include <vector>

namespace korvan {

class CKorvanProject;

// What the settings need of a combo box: its entries and the current one.
struct ComboBoxState {
  std::vector<std::string> entries;
  int current = -1;
  std::string Text() const;
  // Selects the entry with exactly this text; false when there is none.
  bool SelectExact(std::string_view text);
};

class CDialogSupport {
 public:
  CDialogSupport(std::string section, CKorvanProject* project)
      : section_(std::move(section)), project_(project) {}
  virtual ~CDialogSupport() = default;

  const std::string& settingsSection() const { return section_; }

  // Direction of the exchange functions: true stores, false loads.
  bool storing = false;

  int ReadInt(std::string_view key, int current) const;
  void WriteInt(std::string_view key, int value) const;
  double ReadDouble(std::string_view key, double current) const;
  void WriteDouble(std::string_view key, double value) const;
  std::string ReadString(std::string_view key, std::string_view fallback) const;
  void WriteString(std::string_view key, std::string_view text) const;

  // A text of several lines, one key per line: key0, key1, ...
  void ExchangeText(std::string_view key, std::string& member) const;
  void ExchangeComboText(std::string_view key, ComboBoxState& combo) const;
  void ExchangeStringList(std::string_view key, std::vector<std::string>& list) const;

  // Loading or storing an integer, a real or a flag, by the direction.
  void ExchangeInt(std::string_view key, int& member) const;
  void ExchangeDouble(std::string_view key, double& member) const;
  void ExchangeBool(std::string_view key, bool& member) const;

 protected:
  void setSettingsProject(CKorvanProject* project) { project_ = project; }

 private:
  std::string section_;
  CKorvanProject* project_;
};

}  // namespace korvan
