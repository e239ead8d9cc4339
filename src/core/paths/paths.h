#pragma once
// Path and quoting helpers shared by every command line and every file the
// workbench names. Paths are byte strings; the folder separator is a
// parameter so that Windows-style paths stay testable beside native ones.

#include <string>
#include <string_view>

namespace korvan {

inline constexpr char kNativeSeparator = '/';

// The text wrapped in double quotes when it holds a blank, a tab, a line
// end or a quote; inside, the backslashes that end it are doubled so that
// they cannot escape the closing quote for the tool's argument parser
// (C:\a b\ ends in two backslashes before the quote), and a quote is
// escaped. A native /a b/ stays as it is, so the tool receives the path
// byte for byte. The separator does not matter here; the parameter stays
// for symmetry with the other helpers.
std::string QuotePath(std::string_view text, char sep = kNativeSeparator);

// QuotePath for a value that must stay an argument when it is empty (a
// title, a species name): the empty text becomes "".
std::string QuoteArgument(std::string_view text);

// The text as it must stand between double quotes that a command template
// writes itself: quotes escaped, backslashes before them doubled.
std::string EscapeInQuotes(std::string_view text);

// The folder with exactly one separator at its end.
std::string WithTrailingBackslash(std::string_view folder, char sep = kNativeSeparator);

// "." plus the separator for an empty folder, else WithTrailingBackslash.
std::string FolderPathOrDot(std::string_view folder, char sep = kNativeSeparator);

// Everything after the last separator; empty when the path ends with one.
std::string FileNameOf(std::string_view path, char sep = kNativeSeparator);

// The folder part including its final separator; a quoted path loses its
// quotes first. Empty when there is no separator.
std::string FolderOf(std::string_view path, char sep = kNativeSeparator);

// FileNameOf without everything from its last ".".
std::string BaseNameOf(std::string_view path, char sep = kNativeSeparator);

}  // namespace korvan
