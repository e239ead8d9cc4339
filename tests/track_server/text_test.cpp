// Names, queries and the text that reaches a page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "names.h"
#include "options.h"
#include "query.h"
#include "text.h"

namespace track_server {
namespace {

// Dots, spaces, '+' and non-ASCII UTF-8 pass. Empty names, any "..", either kind of separator, a
// drive prefix, control bytes including NUL and DEL, and one byte over kMaxNameBytes all fail.
TEST(SessionName, OnlyPlainFileNamesPass) {
  for (const std::string& ok : std::vector<std::string>{"peaks", "A.mat_browser", "a+b", "my peaks", ".hidden", "x.y.z", "\xc3\xa9t\xc3\xa9"})
    EXPECT_TRUE(is_valid_session_name(ok)) << ok;
  for (const std::string& bad : std::vector<std::string>{"", "..", "a..b", "../x", "a/b", "/abs", "a\\b", "C:\\x", std::string("a\0b", 3),
                          "a\nb", "a\rb", "a\tb", "a\x7f", std::string(kMaxNameBytes + 1, 'a')})
    EXPECT_FALSE(is_valid_session_name(bad)) << bad;
}

TEST(SessionName, ResolvedFileMustLieInTheFolderItself) {
  namespace fs = std::filesystem;
  // The process id in the folder name keeps test runs in separate processes apart.
  fs::path root = fs::temp_directory_path() / ("track_server_names_" + std::to_string(::getpid()));
  fs::create_directories(root / "sessions" / "sub");
  std::ofstream(root / "outside.ini") << "x";
  std::ofstream(root / "sessions" / "in.ini") << "x";
  std::ofstream(root / "sessions" / "sub" / "deep.ini") << "x";
  // out.ini links to a file outside the sessions folder; alias.ini is a relative link to a file
  // inside it.
  fs::create_symlink(root / "outside.ini", root / "sessions" / "out.ini");
  fs::create_symlink("in.ini", root / "sessions" / "alias.ini");
  const std::string dir = (root / "sessions").string();

  // The expected value is canonical, so the result is absolute with links resolved.
  EXPECT_EQ(resolve_session_file(dir, "in"), fs::canonical(root / "sessions" / "in.ini").string());
  EXPECT_TRUE(resolve_session_file(dir, "alias"));  // a link that stays inside is fine
  EXPECT_FALSE(resolve_session_file(dir, "out"));
  EXPECT_FALSE(resolve_session_file(dir, "missing"));
  // A sessions folder that does not exist gives no result.
  EXPECT_FALSE(resolve_session_file((root / "nowhere").string(), "in"));
  fs::remove_all(root);
}

TEST(Query, DecodesEscapesButKeepsPlus) {
  struct Case {
    const char* target;
    const char* key;
    std::optional<std::string> value;
  };
  // In these cases '+' stays literal and the first of repeated keys wins. A bare key gives "", bad
  // escapes stay as written and %00 gives a NUL byte. Keys must match whole, and nothing after '#'
  // is searched.
  const Case cases[] = {
      {"/session?name=a+b", "name", "a+b"},
      {"/session?name=a%2Fb&name=second", "name", "a/b"},
      {"/session?name=x&reload_session_ini_file=Reload", "reload_session_ini_file", "Reload"},
      {"/session?reload_session_ini_file", "reload_session_ini_file", ""},
      {"/session?name=%zz%4", "name", "%zz%4"},
      {"/session?name=a%00b", "name", std::string("a\0b", 3)},
      {"/session?named=x", "name", std::nullopt},
      {"/session", "name", std::nullopt},
      {"/session?x=1#name=y", "name", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(query_param(c.target, c.key), c.value) << c.target;
}

TEST(Query, AnyFolderFitsInAHeaderAndComesBack) {
  const std::string folder = "/srv/my sessions/100%/\xc3\xa9\r\n";
  const std::string encoded = percent_encode(folder);
  // Space, '%', non-ASCII bytes and CR/LF are encoded while '/' is kept, so the encoded text has
  // no byte that could break a header line.
  EXPECT_EQ(encoded, "/srv/my%20sessions/100%25/%C3%A9%0D%0A");
  EXPECT_EQ(percent_decode(encoded), folder);
}

TEST(DisplayText, AlwaysValidUtf8AndEscaped) {
  EXPECT_EQ(html_escape("<a href=\"x\">&'</a>"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;&lt;/a&gt;");
  // UTF-8 kept, single bytes taken as Windows-1252
  EXPECT_EQ(to_display_text("caf\xc3\xa9 \xe9t\xe9 \x96 \x80"), "caf\xc3\xa9 \xc3\xa9t\xc3\xa9 \xe2\x80\x93 \xe2\x82\xac");
  // Control bytes other than tab become U+FFFD.
  EXPECT_EQ(to_display_text("a\x01\tb\x1b"), "a\xef\xbf\xbd\tb\xef\xbf\xbd");
  // Bytes that do not form valid UTF-8 are taken one by one as Windows-1252: 0xC0 becomes U+00C0,
  // 0x80 the euro sign, and 0x90, which has no character there, U+FFFD.
  EXPECT_EQ(to_display_text("\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80"),  // overlong, surrogate, beyond U+10FFFF
            "\xc3\x80\xc2\xaf\xc3\xad\xc2\xa0\xe2\x82\xac\xc3\xb4\xef\xbf\xbd\xe2\x82\xac\xe2\x82\xac");
}

// folder_of keeps the path up to and including its last '\' or '/'. folder_url gives a URL only
// for a drive letter, a UNC share or a leading '/', with unsafe characters percent-encoded, and an
// empty string for a relative folder.
TEST(DisplayText, FolderLinksOnlyForAbsoluteFolders) {
  struct Case {
    const char* path;
    const char* folder;
    const char* url;
  };
  const Case cases[] = {
      {"C:\\data\\run 1\\x.bar", "C:\\data\\run 1\\", "file:///C:/data/run%201/"},
      {"\\\\server\\share\\x.bar", "\\\\server\\share\\", "file://server/share/"},
      {"/home/u/a#b?.bar", "/home/u/", "file:///home/u/"},
      {"/home/u/\"q\"<x>/y", "/home/u/\"q\"<x>/", "file:///home/u/%22q%22%3Cx%3E/"},
      {"rel\\dir\\x.bar", "rel\\dir\\", ""},
      {"x.bar", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(folder_of(c.path), c.folder) << c.path;
    EXPECT_EQ(folder_url(folder_of(c.path)), c.url) << c.path;
  }
}

TEST(Options, CommandLine) {
  auto ok = parse_options({"--port", "0", "--sessions", "/s"});
  ASSERT_TRUE(ok.options);
  EXPECT_EQ(ok.options->port, 0);
  EXPECT_EQ(ok.options->sessions_dir, "/s");
  auto defaults = parse_options({});
  EXPECT_EQ(defaults.options->port, 32123);
  EXPECT_EQ(defaults.options->sessions_dir, "wwwroot/sessions");
  // These fail: a missing value, a port out of range or with trailing text, an empty sessions
  // folder, and an unknown option.
  for (auto bad : std::vector<std::vector<std::string>>{
           {"--port"}, {"--port", "65536"}, {"--port", "-1"}, {"--port", "80x"}, {"--sessions", ""}, {"--bind", "0.0.0.0"}})
    EXPECT_FALSE(parse_options(bad).options) << bad[0];
}

}  // namespace
}  // namespace track_server
