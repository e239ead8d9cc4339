#pragma once
// Turns a command line, as the log shows it, into the argument vector the
// tool receives. The rules are those the quoting helper is built for, the
// ones Windows programs use to read their command line:
//  - blanks and tabs outside quotes separate arguments; so do CR and LF,
//    because the interpreter read one line and never handed a line end on;
//  - a double quote groups and toggles; inside a quoted part a doubled quote
//    ("") gives one literal quote and the part stays quoted;
//  - 2n backslashes before a quote give n backslashes and the quote acts;
//    2n+1 give n backslashes and a literal quote;
//  - other backslashes are literal.
// The program name follows the same rules as the other arguments.

#include <string>
#include <string_view>
#include <vector>

namespace korvan {

std::vector<std::string> SplitCommandLine(std::string_view line);

}  // namespace korvan
