#include "paths/paths.h"

namespace korvan {

std::string EscapeInQuotes(std::string_view text) {
  // The argument rules: backslashes are literal except before a quote, so
  // those before a quote (or before the closing quote) are doubled and the
  // quote itself escaped. A path can then never end the quoting early and
  // smuggle options onto a tool's command line.
  std::string escaped;
  escaped.reserve(text.size() + 2);
  std::size_t backslashes = 0;
  for (const char c : text) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      escaped.append(backslashes * 2 + 1, '\\');
    } else {
      escaped.append(backslashes, '\\');
    }
    backslashes = 0;
    escaped += c;
  }
  escaped.append(backslashes * 2, '\\');
  return escaped;
}

std::string QuotePath(std::string_view text, char /*sep*/) {
  // Every character the command-line splitter separates on, or groups with.
  if (text.find_first_of(" \t\r\n\"") == std::string_view::npos) return std::string(text);
  return '"' + EscapeInQuotes(text) + '"';
}

std::string QuoteArgument(std::string_view text) {
  return text.empty() ? std::string("\"\"") : QuotePath(text);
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
