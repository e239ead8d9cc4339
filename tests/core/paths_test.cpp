// The path helpers, each case once in Windows style (separator '\') and once
// in native style ('/').

#include <gtest/gtest.h>

#include "paths/paths.h"

namespace korvan {
namespace {

using Helper = std::string (*)(std::string_view, char);

// One helper case, written once with '\' paths and once with '/' paths. The helper receives the
// separator as its second argument.
struct PathCase {
  const char* name;
  Helper helper;
  std::string windowsInput;
  std::string windowsExpected;
  std::string nativeInput;
  std::string nativeExpected;
};

// QuotePath quotes a path only when it contains a blank, a tab or a quote, and it escapes quotes
// inside with a backslash. When quoting, each trailing backslash is doubled even in native style:
// "/a b/c" plus two backslashes gets four before the closing quote. FileNameOf treats only the
// given separator as a separator, and FolderOf drops surrounding quotes first.
const PathCase kCases[] = {
    {"QuoteFolderWithBlankDoublesFinalBackslash", QuotePath,
     "C:\\My Data\\hg18\\", "\"C:\\My Data\\hg18\\\\\"",
     "/my data/hg18/", "\"/my data/hg18/\""},
    {"QuoteDoublesEveryTrailingBackslash", QuotePath,
     "C:\\a b\\c\\\\", "\"C:\\a b\\c\\\\\\\\\"",
     "/a b/c\\\\", "\"/a b/c\\\\\\\\\""},
    {"QuoteFileWithBlank", QuotePath,
     "C:\\My Data\\a.cod", "\"C:\\My Data\\a.cod\"",
     "/my data/a.cod", "\"/my data/a.cod\""},
    {"QuoteTab", QuotePath, "C:\\a\tb", "\"C:\\a\tb\"", "/a\tb", "\"/a\tb\""},
    {"QuoteLeavesPlainPath", QuotePath, "C:\\data\\a.cod", "C:\\data\\a.cod",
     "/data/a.cod", "/data/a.cod"},
    // Quotes inside are escaped, so a text quoted twice reaches the tool as
    // the quoted text rather than splitting apart.
    {"QuoteEscapesQuotesInside", QuotePath,
     "\"C:\\a b\\c.txt\"", "\"\\\"C:\\a b\\c.txt\\\"\"",
     "\"/a b/c.txt\"", "\"\\\"/a b/c.txt\\\"\""},
    {"QuoteEscapesAQuoteWithoutBlank", QuotePath, "a\"-s", "\"a\\\"-s\"", "a\"-s", "\"a\\\"-s\""},
    {"TrailingAppendsOne", WithTrailingBackslash, "C:\\x", "C:\\x\\", "/x", "/x/"},
    {"TrailingKeepsExisting", WithTrailingBackslash, "C:\\x\\", "C:\\x\\", "/x/", "/x/"},
    {"OrDotOfEmpty", FolderPathOrDot, "", ".\\", "", "./"},
    {"OrDotAppends", FolderPathOrDot, "C:\\x", "C:\\x\\", "/x", "/x/"},
    {"OrDotKeeps", FolderPathOrDot, "C:\\x\\", "C:\\x\\", "/x/", "/x/"},
    {"BaseNameCutsLastDotOnly", BaseNameOf, "C:\\a\\b.N.fa", "b.N", "/a/b.N.fa", "b.N"},
    {"BaseNameIgnoresDotInFolder", BaseNameOf, "C:\\a.d\\b", "b", "/a.d/b", "b"},
    {"FileName", FileNameOf, "C:\\a\\b.cod", "b.cod", "/a/b.cod", "b.cod"},
    {"FileNameWithoutFolder", FileNameOf, "b.cod", "b.cod", "b.cod", "b.cod"},
    {"FileNameOfFolderIsEmpty", FileNameOf, "C:\\a\\", "", "/a/", ""},
    {"FileNameOtherSeparatorIsOrdinary", FileNameOf, "C:\\a/b\\c/d", "c/d", "/a\\b/c\\d", "c\\d"},
    {"FolderOfQuotedPath", FolderOf, "\"C:\\a b\\c.txt\"", "C:\\a b\\", "\"/a b/c.txt\"", "/a b/"},
    {"FolderOfFolder", FolderOf, "C:\\a\\", "C:\\a\\", "/a/", "/a/"},
    {"FolderOfBareName", FolderOf, "b.cod", "", "b.cod", ""},
};

class PathHelpersTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathHelpersTest, WindowsStyle) {
  const PathCase& c = GetParam();
  // Windows style passes '\' as the separator.
  EXPECT_EQ(c.helper(c.windowsInput, '\\'), c.windowsExpected);
}

TEST_P(PathHelpersTest, NativeStyle) {
  const PathCase& c = GetParam();
  // Native style passes '/' as the separator.
  EXPECT_EQ(c.helper(c.nativeInput, '/'), c.nativeExpected);
}

// Each case is named by its name field, so both styles of one case share that name.
INSTANTIATE_TEST_SUITE_P(Paths, PathHelpersTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvan
