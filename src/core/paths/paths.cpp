#include "paths/paths.h"

namespace korvan {

std::string QuotePath(std::string_view text, char /*sep*/) {
  if (text.find_first_of(" \t") == std::string_view::npos) return std::string(text);
  // Backslashes are the escape of the argument rules only before a quote:
  // doubling the ones that end the text keeps the closing quote a quote.
  // A native '/' needs no doubling, so the tool gets the path byte for byte.
  const auto kept = text.find_last_not_of('\\');
  const std::size_t trailing = text.size() - (kept == std::string_view::npos ? 0 : kept + 1);
  std::string quoted;
  quoted.reserve(text.size() + trailing + 2);
  quoted += '"';
  quoted += text;
  quoted.append(trailing, '\\');
  quoted += '"';
  return quoted;
}

std::string WithTrailingBackslash(std::string_view folder, char sep) {
  std::string result(folder);
  if (result.empty() || result.back() != sep) result += sep;
  return result;
}

std::string FolderPathOrDot(std::string_view folder, char sep) {
  if (folder.empty()) return std::string(".") + sep;
  return WithTrailingBackslash(folder, sep);
}

std::string FileNameOf(std::string_view path, char sep) {
  const auto last = path.rfind(sep);
  if (last == std::string_view::npos) return std::string(path);
  return std::string(path.substr(last + 1));
}

std::string FolderOf(std::string_view path, char sep) {
  if (!path.empty() && path.front() == '"') {
    path = path.size() >= 2 ? path.substr(1, path.size() - 2) : std::string_view();
  }
  const auto last = path.rfind(sep);
  if (last == std::string_view::npos) return {};
  return std::string(path.substr(0, last + 1));
}

std::string BaseNameOf(std::string_view path, char sep) {
  std::string name = FileNameOf(path, sep);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

}  // namespace korvan
