// The option parser the tools' command lines go through.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "options.h"

namespace korvan::tools {
namespace {

// The usage line test and the refused cases show the flags: true in the fourth field makes gd
// required, and true in the fifth lets c repeat while gd may not. An empty value name makes r a
// switch, and its value then reads as an empty string.
const ToolSyntax kSyntax = {{{"gd", "FOLDER", "a multi-letter option", true},
                             {"g", "NAME", "a prefix of it"},
                             {"s", "N", "a number"},
                             {"c", "FILE", "repeatable", false, true},
                             {"r", "", "a switch"}},
                            {"INPUT"}};

struct Accepted {
  const char* label;
  std::vector<std::string> line;
  std::string option;
  std::vector<std::string> values;
};

void PrintTo(const Accepted& c, std::ostream* out) { *out << c.label; }

class ParserAccepts : public ::testing::TestWithParam<Accepted> {};

// Every accepted line, including the one ending in "--" "-in", must leave exactly one operand for
// INPUT.
TEST_P(ParserAccepts, TakesTheValuesAndTheOperand) {
  const ParsedOptions parsed = ParseOptions(kSyntax, GetParam().line);
  EXPECT_EQ(parsed.values(GetParam().option), GetParam().values);
  ASSERT_EQ(parsed.operands().size(), 1u);
}

// Options match by whole name, so -g and -gd stay distinct. The argument after an option is always
// taken as its value, even when it starts with a dash or names another option.
const Accepted kAccepted[] = {
    {"multi_letter", {"-gd", "/db/", "in"}, "gd", {"/db/"}},
    {"prefix_is_its_own_option", {"-g", "x", "-gd", "/db/", "in"}, "g", {"x"}},
    {"value_starting_with_dash", {"-gd", "d", "-s", "-12", "in"}, "s", {"-12"}},
    {"value_that_names_an_option", {"-gd", "-r", "in"}, "gd", {"-r"}},
    {"repeated", {"-c", "a", "-gd", "d", "-c", "b", "in"}, "c", {"a", "b"}},
    {"switch", {"-r", "-gd", "d", "in"}, "r", {""}},
    {"empty_value", {"-gd", "", "in"}, "gd", {""}},
    {"operand_after_double_dash", {"-gd", "d", "--", "-in"}, "gd", {"d"}},
};

INSTANTIATE_TEST_SUITE_P(Lines, ParserAccepts, ::testing::ValuesIn(kAccepted),
                         [](const auto& info) { return std::string(info.param.label); });

struct Refused {
  const char* label;
  std::vector<std::string> line;
  const char* message;
};

void PrintTo(const Refused& c, std::ostream* out) { *out << c.label; }

class ParserRefuses : public ::testing::TestWithParam<Refused> {};

// If ParseOptions returns, FAIL ends the test. An exception other than UsageError escapes the
// catch and gtest reports it as a failure too.
TEST_P(ParserRefuses, WithTheReason) {
  try {
    ParseOptions(kSyntax, GetParam().line);
    FAIL() << "accepted";
  } catch (const UsageError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

// In missing_value, "-gd" after the operand is reported as an unexpected argument, not as an
// option. Letters are not unbundled, and a double-dash form of a name is not recognised.
const Refused kRefused[] = {
    {"unknown", {"-gd", "d", "-x", "in"}, "unknown option -x"},
    {"bundled_letters", {"-gd", "d", "-rs", "1", "in"}, "unknown option -rs"},
    {"double_dash_name", {"--gd", "d", "in"}, "unknown option --gd"},
    {"missing_value", {"in", "-gd"}, "unexpected argument -gd"},
    {"value_at_end", {"-gd"}, "option -gd needs a value"},
    {"twice", {"-gd", "a", "-gd", "b", "in"}, "option -gd given twice"},
    {"missing_required", {"-r", "in"}, "missing option -gd"},
    {"missing_operand", {"-gd", "d"}, "missing INPUT"},
    {"extra_operand", {"-gd", "d", "in", "more"}, "unexpected argument more"},
};

INSTANTIATE_TEST_SUITE_P(Lines, ParserRefuses, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.label); });

// The default 7 is returned only when -s is absent. A negative value is accepted, while an empty
// value, a fraction, trailing letters, a leading space or a number too large to hold all throw
// UsageError.
TEST(IntegerOption, ReadsWholeNumbersOnly) {
  const ParsedOptions given = ParseOptions(kSyntax, {"-gd", "d", "-s", "-36", "in"});
  EXPECT_EQ(IntegerOption(given, "s", 7), -36);
  EXPECT_EQ(IntegerOption(ParseOptions(kSyntax, {"-gd", "d", "in"}), "s", 7), 7);
  for (const char* bad : {"", "1.5", "12bp", " 3", "99999999999999999999"}) {
    EXPECT_THROW(IntegerOption(ParseOptions(kSyntax, {"-gd", "d", "-s", bad, "in"}), "s", 0), UsageError)
        << bad;
  }
}

// Options appear in the order of kSyntax, with only the required one left unbracketed. The switch
// shows no value and the operand comes last.
TEST(UsageLine, ShowsRequiredAndOptionalParts) {
  EXPECT_EQ(UsageLine("tool", kSyntax), "usage: tool -gd FOLDER [-g NAME] [-s N] [-c FILE] [-r] INPUT");
}

}  // namespace
}  // namespace korvan::tools
