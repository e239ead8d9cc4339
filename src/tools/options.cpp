/*
 * Turns a tool's argument list into a map from each option name to every value given, plus the
 * operands that follow, then checks the operand count and the required options; each refusal is a
 * UsageError. IntegerOption and RealOption read the last value through value() and apply a
 * fallback when the option is absent. UsageLine and OptionHelp print the same syntax back as text,
 * sharing OptionText so that the help column starts at the same place on every line.
 */
#include "options.h"

#include <algorithm>
#include <cmath>

#include "formats/fields.h"

namespace korvan::tools {

namespace {

// Static empties let value() and values() return references for absent names that stay valid for
// the whole program.
const std::vector<std::string> kNoValues;
const std::string kNoValue;

const OptionSpec* FindOption(const ToolSyntax& syntax, const std::string& name) {
  for (const auto& option : syntax.options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

std::string OptionText(const OptionSpec& option) {
  std::string text = "-" + option.name;
  if (!option.valueName.empty()) text += " " + option.valueName;
  // Optional options are shown in brackets: "-r" becomes "[-r]", while a required "-i FILE" stays
  // bare.
  return option.required ? text : "[" + text + "]";
}

}  // namespace

const std::string& ParsedOptions::value(const std::string& name) const {
  const auto found = values_.find(name);
  // The entry is never empty here: each throw that could leave an empty entry also discards the
  // whole result, so back() is always safe, and it gives the last of a repeated option.
  return found == values_.end() ? kNoValue : found->second.back();
}

const std::vector<std::string>& ParsedOptions::values(const std::string& name) const {
  const auto found = values_.find(name);
  return found == values_.end() ? kNoValues : found->second;
}

ParsedOptions ParseOptions(const ToolSyntax& syntax, const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  std::size_t at = 0;
  for (; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (argument == "--") {
      ++at;
      break;
    }
    // A lone "-" or any word not starting with '-' ends the options and becomes the first operand,
    // so "-i a.cod -" leaves "-" as an operand.
    if (argument.size() < 2 || argument[0] != '-') break;
    const std::string name = argument.substr(1);
    const OptionSpec* option = FindOption(syntax, name);
    if (option == nullptr) throw UsageError("unknown option " + argument);
    // The map entry is created before the checks below, so a repeat is seen by the entry being
    // non-empty.
    auto& values = parsed.values_[name];
    if (!values.empty() && !option->repeatable) throw UsageError("option " + argument + " given twice");
    if (option->valueName.empty()) {
      // A switch stores an empty string, so has() finds it and value() returns "".
      values.emplace_back();
      continue;
    }
    // The next argument is taken whatever it starts with, so "-s -12" gives -s the value "-12".
    if (at + 1 == arguments.size()) throw UsageError("option " + argument + " needs a value");
    values.push_back(arguments[++at]);
  }
  // At this point, at is just past "--", at the first operand, or at the end of the list.
  parsed.operands_.assign(arguments.begin() + static_cast<std::ptrdiff_t>(at), arguments.end());
  // With operands {"A", "B"}, three operands report the third as unexpected and one operand
  // reports "missing B".
  if (parsed.operands_.size() > syntax.operands.size()) {
    throw UsageError("unexpected argument " + parsed.operands_[syntax.operands.size()]);
  }
  if (parsed.operands_.size() < syntax.operands.size()) {
    throw UsageError("missing " + syntax.operands[parsed.operands_.size()]);
  }
  // Required options are checked after the operands, so an operand error is reported first.
  for (const auto& option : syntax.options) {
    if (option.required && !parsed.has(option.name)) throw UsageError("missing option -" + option.name);
  }
  return parsed;
}

std::int64_t IntegerOption(const ParsedOptions& options, const std::string& name,
                           std::int64_t fallback) {
  if (!options.has(name)) return fallback;
  std::int64_t number = 0;
  if (!formats::ParseInt(options.value(name), number)) {
    throw UsageError("option -" + name + " needs a whole number, not \"" + options.value(name) + "\"");
  }
  return number;
}

double RealOption(const ParsedOptions& options, const std::string& name, double fallback) {
  if (!options.has(name)) return fallback;
  double number = 0;
  // A value that parses but is infinite or NaN is refused, just as text that does not parse is.
  if (!formats::ParseDouble(options.value(name), number) || !std::isfinite(number)) {
    throw UsageError("option -" + name + " needs a number, not \"" + options.value(name) + "\"");
  }
  return number;
}

std::string UsageLine(const std::string& tool, const ToolSyntax& syntax) {
  std::string line = "usage: " + tool;
  for (const auto& option : syntax.options) line += " " + OptionText(option);
  for (const auto& operand : syntax.operands) line += " " + operand;
  return line;
}

std::string OptionHelp(const std::string& tool, const ToolSyntax& syntax) {
  std::string text = UsageLine(tool, syntax) + "\n";
  std::size_t width = 0;
  for (const auto& option : syntax.options) {
    width = std::max(width, OptionText(option).size());
  }
  for (const auto& option : syntax.options) {
    std::string left = OptionText(option);
    left.resize(width, ' ');
    text += "  " + left + "  " + option.help + (option.repeatable ? " (may be repeated)" : "") + "\n";
  }
  return text;
}

}  // namespace korvan::tools
