// Splitting a command line with the Windows argument rules, and the promise
// the quoting helper relies on: a quoted path comes back byte for byte.

#include <gtest/gtest.h>

#include "paths/paths.h"
#include "runner/command_line_split.h"

namespace korvan {
namespace {

using Args = std::vector<std::string>;

struct SplitCase {
  const char* name;
  std::string line;
  Args expected;
};

const SplitCase kSplitCases[] = {
    {"BlanksAndTabsSeparate", "tool  -a\t-b ", {"tool", "-a", "-b"}},
    {"LineEndsSeparate", "tool arg.txt\r\n", {"tool", "arg.txt"}},
    {"QuotesGroup", "\"/my tools/bin/x\" -i \"a b\"", {"/my tools/bin/x", "-i", "a b"}},
    {"QuoteInsideWordToggles", "a\"b c\"d e", {"ab cd", "e"}},
    {"EmptyQuotesGiveEmptyArgument", "tool \"\" x", {"tool", "", "x"}},
    {"UnclosedQuoteRunsToEnd", "tool \"a b", {"tool", "a b"}},
    {"EvenBackslashesBeforeQuote", "x a\\\\\"b c\"", {"x", "a\\b c"}},
    {"OddBackslashesBeforeQuote", "x a\\\"b c", {"x", "a\"b", "c"}},
    {"ThreeBackslashesBeforeQuote", "x a\\\\\\\"b", {"x", "a\\\"b"}},
    {"BackslashesElsewhereLiteral", "x C:\\a\\\\b\\ c", {"x", "C:\\a\\\\b\\", "c"}},
    {"DoubledQuoteInsideQuotesIsLiteral", "x \"a\"\"b c\"", {"x", "a\"b c"}},
    {"DoubledQuoteOutsideQuotesIsEmpty", "x a\"\"b", {"x", "ab"}},
    {"OnlyBlanks", " \t ", {}},
    {"Empty", "", {}},
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, Splits) {
  EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(SplitCommandLine, SplitCommandLineTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every path built from these pieces, in both separator styles, must reach
// the tool unchanged after QuotePath and the split, also between others.
TEST(SplitCommandLineProperty, QuotedPathsComeBackUnchanged) {
  const char* const pieces[] = {"a",  " ",  "\t", "\\",    "\\\\", "b c",
                                ".x", "  ", "\"", "\\\"", "\" -s 9 \"",
                                "\n-s", "\r\n"};
  const char seps[] = {'/', '\\'};
  for (const char sep : seps) {
    for (const char* first : pieces) {
      for (const char* second : pieces) {
        for (const bool trailing : {false, true}) {
          std::string path = std::string(1, sep) + "x" + first + sep + second;
          if (trailing) path += sep;
          const std::string line = "tool " + QuotePath(path, sep) + " " + QuotePath(path, sep);
          EXPECT_EQ(SplitCommandLine(line), (Args{"tool", path, path})) << line;
          // Templates that write the quotes themselves escape what goes between.
          const std::string templated = "tool \"" + EscapeInQuotes(path) + "\" -o x";
          EXPECT_EQ(SplitCommandLine(templated), (Args{"tool", path, "-o", "x"})) << templated;
        }
      }
    }
  }
}

}  // namespace
}  // namespace korvan
