#pragma once
// The command-line syntax of a tool and its parser. The workbench's command
// templates use single-dash options whose names may have several letters
// ("-gd"), values that may start with '-' ("-s -12"), and options given
// more than once; everything else on a line is refused with a usage line.
//
//   ToolSyntax syntax{{{"i", "FILE", "the input", true}, {"r", "", "a switch"}}};
//   const ParsedOptions options = ParseOptions(syntax, arguments);
//   options.value("i"); options.has("r"); IntegerOption(options, "s", 0);

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvan::tools {

struct OptionSpec {
  std::string name;         // without its dash
  std::string valueName;    // what its value is ("FILE"); empty for a switch
  std::string help;         // one line for --help
  bool required = false;
  bool repeatable = false;  // may be given more than once; values() holds each
};

struct ToolSyntax {
  std::vector<OptionSpec> options;
  std::vector<std::string> operands = {};  // names of the arguments after the options, all required
};

// A command line that does not fit the syntax; the program prints it with
// the usage line and exits with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ParsedOptions {
 public:
  bool has(const std::string& name) const { return values_.count(name) != 0; }
  // The value given (the last one of a repeatable option); empty when absent.
  const std::string& value(const std::string& name) const;
  // Every value given, in order.
  const std::vector<std::string>& values(const std::string& name) const;
  const std::vector<std::string>& operands() const { return operands_; }

 private:
  friend ParsedOptions ParseOptions(const ToolSyntax&, const std::vector<std::string>&);
  std::map<std::string, std::vector<std::string>> values_;
  std::vector<std::string> operands_;
};

// An argument that starts with '-' (and is not "-" alone) names an option
// and must match one of the syntax exactly; an option's value is the next
// argument whatever it starts with. "--" ends the options.
ParsedOptions ParseOptions(const ToolSyntax& syntax, const std::vector<std::string>& arguments);

// The option's value as a whole number; FALLBACK when absent, UsageError
// when it is not a number.
std::int64_t IntegerOption(const ParsedOptions& options, const std::string& name,
                           std::int64_t fallback);

// The option's value as a real number ("0.05", "1e-3"); FALLBACK when
// absent, UsageError when it is not a finite number.
double RealOption(const ParsedOptions& options, const std::string& name, double fallback);

// "usage: NAME -i FILE [-r] OPERAND"
std::string UsageLine(const std::string& tool, const ToolSyntax& syntax);
// The usage line, then one line per option.
std::string OptionHelp(const std::string& tool, const ToolSyntax& syntax);

}  // namespace korvan::tools
