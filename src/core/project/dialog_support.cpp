/*
 * Loads and stores dialog values as text in one section of the project's settings. Integers and
 * reals pass through printf-style strings. Without a project, reads return the fallback and writes
 * do nothing. The Exchange methods pick their direction from the storing flag, so one routine
 * written against them both fills a dialog and saves it. Multi-line text is spread over the
 * numbered keys key0, key1 and so on, and read back joined with CR LF until the first empty key.
 */
#include "project/dialog_support.h"

#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // A CR LF pair is skipped as one line end, and a lone CR or LF counts as one. Blank lines are
    // kept: "a\n\nb" gives "a", "", "b". That text loads back as "a" only, because the empty key1
    // ends the read.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

std::string NumberedKey(std::string_view key, int line) {
  return Sprintf("%s%i", std::string(key).c_str(), line);
}

}  // namespace

std::string ComboBoxState::Text() const {
  if (current < 0 || current >= static_cast<int>(entries.size())) return {};
  return entries[static_cast<std::size_t>(current)];
}

bool ComboBoxState::SelectExact(std::string_view text) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] == text) {
      current = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

int CDialogSupport::ReadInt(std::string_view key, int current) const {
  return ToInt(ReadString(key, Sprintf("%i", current)));
}

void CDialogSupport::WriteInt(std::string_view key, int value) const {
  WriteString(key, Sprintf("%i", value));
}

double CDialogSupport::ReadDouble(std::string_view key, double current) const {
  return ToDouble(ReadString(key, Sprintf("%f", current)));
}

void CDialogSupport::WriteDouble(std::string_view key, double value) const {
  WriteString(key, Sprintf("%f", value));
}

std::string CDialogSupport::ReadString(std::string_view key, std::string_view fallback) const {
  if (project_ == nullptr) return std::string(fallback);
  auto value = project_->settings().Read(section_, key);
  // A value found in the settings is returned as read; only the fallback is cut to kMaxValueLength
  // characters.
  return value ? std::move(*value) : std::string(fallback.substr(0, ProjectSettingsFile::kMaxValueLength));
}

void CDialogSupport::WriteString(std::string_view key, std::string_view text) const {
  if (project_ != nullptr) project_->settings().Write(section_, key, text);
}

void CDialogSupport::ExchangeText(std::string_view key, std::string& member) const {
  if (storing) {
    // Nothing is written for an empty text or one starting with a line end, because an empty key0
    // would load back as nothing. The keys of the previous save stay and load again.
    if (member.empty() || member.front() == '\r' || member.front() == '\n') return;
    const auto lines = SplitLines(member);
    int line = 0;
    for (const auto& text : lines) WriteString(NumberedKey(key, line++), text);
    // A longer text stored earlier would otherwise come back with this one.
    if (!ReadString(NumberedKey(key, line), {}).empty()) WriteString(NumberedKey(key, line), {});
    return;
  }
  std::string joined;
  for (int line = 0;; ++line) {
    const std::string value = ReadString(NumberedKey(key, line), {});
    if (value.empty()) break;
    if (line > 0) joined += "\r\n";
    joined += value;
  }
  // With no key0 stored, the member keeps the value it had.
  if (!joined.empty()) member = std::move(joined);
}

void CDialogSupport::ExchangeComboText(std::string_view key, ComboBoxState& combo) const {
  if (storing) {
    WriteString(key, combo.Text());
    return;
  }
  // The current text is the fallback. A missing key, or a stored text no longer among the entries,
  // leaves the selection unchanged.
  combo.SelectExact(ReadString(key, combo.Text()));
}

void CDialogSupport::ExchangeStringList(std::string_view key,
                                        std::vector<std::string>& list) const {
  if (storing) {
    // Only the first entry is saved. Loading replaces the list with exactly one entry, which is
    // empty when nothing was stored.
    if (!list.empty()) WriteString(key, list.front());
    return;
  }
  list.assign(1, ReadString(key, {}));
}

void CDialogSupport::ExchangeInt(std::string_view key, int& member) const {
  if (storing) {
    WriteInt(key, member);
  } else {
    // The current value, formatted as text, is the fallback, so a missing key leaves the member
    // unchanged.
    member = ReadInt(key, member);
  }
}

void CDialogSupport::ExchangeDouble(std::string_view key, double& member) const {
  if (storing) {
    WriteDouble(key, member);
  } else {
    member = ReadDouble(key, member);
  }
}

void CDialogSupport::ExchangeBool(std::string_view key, bool& member) const {
  // The flag is stored as 1 or 0; on load, any nonzero integer counts as true.
  int value = member ? 1 : 0;
  ExchangeInt(key, value);
  member = value != 0;
}

}  // namespace korvan
