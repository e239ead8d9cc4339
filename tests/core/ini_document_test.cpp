/*
 * Checks IniDocument. Parse builds a document from text and Value finds a value. Section and key
 * names ignore case, blanks and one pair of quotation marks around a value are dropped, and values
 * are cut to a length limit. Set changes the document, and Serialize writes it back with untouched
 * lines byte for byte. Load and SaveAtomically read and write files. The round-trip tests check
 * that whatever Set accepts reads back unchanged after Serialize and Parse, and that names no line
 * could hold are refused.
 */
#include "ini/ini_document.h"

#include <gtest/gtest.h>

#include "scratch_folder.h"

namespace korvan {
namespace {

// One lookup rule: the text parsed, the section and key asked for, and the value expected, or
// nullptr when the key must be absent.
struct ReadCase {
  const char* what;
  const char* text;
  const char* section;
  const char* key;
  const char* expected;  // nullptr: missing
};

class IniReadingRules : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadingRules, FindsValueAsProfileFilesDo) {
  const auto& c = GetParam();
  const auto value = IniDocument::Parse(c.text).Value(c.section, c.key);
  if (c.expected == nullptr) {
    EXPECT_FALSE(value.has_value()) << c.what;
  } else {
    ASSERT_TRUE(value.has_value()) << c.what;
    EXPECT_EQ(*value, c.expected) << c.what;
  }
}

// Each case is named by its index. The duplicate cases show that only the first section of a name
// is searched, so keys under a later [A] are never found.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadingRules,
    ::testing::Values(
        ReadCase{"section name ignores case", "[ITEM1]\ntype=cod\n", "item1", "type", "cod"},
        ReadCase{"key name ignores case", "[a]\nTyPe=cod\n", "a", "TYPE", "cod"},
        ReadCase{"blanks around names and values", "  [ a ]  \n  key \t=  some value \t\n", "a",
                 "key", "some value"},
        ReadCase{"double quotes are dropped", "[a]\nk=\"quoted value\"\n", "a", "k",
                 "quoted value"},
        ReadCase{"single quotes are dropped", "[a]\nk='x'\n", "a", "k", "x"},
        ReadCase{"a lone quote stays", "[a]\nk=\"x\n", "a", "k", "\"x"},
        ReadCase{"first section of a name wins", "[a]\nk=1\n[b]\nk=2\n[A]\nk=3\nj=4\n", "a", "k",
                 "1"},
        ReadCase{"a later duplicate section is not read", "[a]\nk=1\n[A]\nj=4\n", "a", "j",
                 nullptr},
        ReadCase{"first key of a name wins", "[a]\nk=1\nK=2\n", "a", "k", "1"},
        ReadCase{"CR LF line ends", "[a]\r\nk=v\r\nj=w\r\n", "a", "j", "w"},
        ReadCase{"empty value is present", "[a]\nk=\n", "a", "k", ""},
        ReadCase{"equals sign inside a value", "[a]\nk=x=y\n", "a", "k", "x=y"},
        ReadCase{"keys before any section belong to none", "k=0\n[a]\n", "a", "k", nullptr},
        ReadCase{"missing section", "[a]\nk=1\n", "b", "k", nullptr},
        ReadCase{"last line without line end", "[a]\nk=tail", "a", "k", "tail"}),
    [](const auto& info) { return std::to_string(info.index); });

// The default cap is 1023 characters, and a third argument sets a lower one, so 1022 gives a value
// of 1022 characters.
TEST(IniDocument, CutsValuesAt1023Characters) {
  const std::string longValue(5000, 'x');
  const auto doc = IniDocument::Parse("[a]\nk=" + longValue + "\n");
  EXPECT_EQ(doc.Value("a", "k")->size(), 1023u);
  EXPECT_EQ(doc.Value("a", "k", 1022)->size(), 1022u);
}

// Each section is listed once, under the spelling it first had. HasKeys("B") finds [b] through its
// k=1 line; [a] has no lines and [c] only a line without '='.
TEST(IniDocument, ListsEachSectionOnceInFileOrder) {
  const auto doc = IniDocument::Parse("[b]\nk=1\n[a]\n[B]\nk=2\n[c]\nx\n");
  EXPECT_EQ(doc.SectionNames(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_TRUE(doc.HasKeys("B"));
  EXPECT_FALSE(doc.HasKeys("a"));
  EXPECT_FALSE(doc.HasKeys("c")) << "a line without '=' is no key";
}

// Only the B line is rewritten. A new key goes at the end of its section, before [other], and a
// new section goes at the end of the file. The comment and A's spacing and quotes stay as written,
// while Value still drops those quotes.
TEST(IniDocument, SetChangesOneValueAndKeepsTheRestAsWritten) {
  auto doc = IniDocument::Parse("; note\n[Opts]\nA = \" spaced \"\nB=2\n[other]\nC=3\n");
  doc.Set("opts", "b", "20");
  doc.Set("opts", "New", "n");
  doc.Set("fresh", "k", "v");
  EXPECT_EQ(doc.Serialize(),
            "; note\n[Opts]\nA = \" spaced \"\nB=20\nNew=n\n[other]\nC=3\n[fresh]\nk=v\n");
  EXPECT_EQ(*doc.Value("opts", "a"), " spaced ");
}

// Lines nobody changed are written back as they were read: a CR that is
// not a line end, CR CR LF, a NUL and 8-bit names (Latin-1 from Windows).
TEST(IniDocument, UntouchedLinesAreWrittenBackByteForByte) {
  using namespace std::string_literals;
  // The text holds a CR before the CR LF, a CR inside a line, a NUL inside a name and a value, and
  // bytes above 127 in names.
  const std::string text =
      "lead\r\r\n[Caf\xE9 \xC0]\r\nk\xE9y=v\r\r\nlone\rcr=a\rb\nn\0l=x\0y\r\n[b]\n=x\r\r\n"s;
  auto doc = IniDocument::Parse(text);
  EXPECT_EQ(doc.Serialize(), text);
  // Of "v\r\r\n" only the last CR belongs to the line end, so the value keeps one CR.
  EXPECT_EQ(doc.Value("caf\xE9 \xC0", "K\xE9Y"), "v\r");
  EXPECT_EQ(doc.Value("caf\xE9 \xC0", "lone\rcr"), "a\rb");
  EXPECT_EQ(doc.Value("caf\xE9 \xC0", "n\0l"s), "x\0y"s);

  // Setting a value elsewhere leaves them so.
  doc.Set("b", "k", "1");
  // After another section changes and the text is parsed again, the key with high bytes still
  // reads "v\r".
  EXPECT_EQ(IniDocument::Parse(doc.Serialize()).Value("caf\xE9 \xC0", "k\xE9y"), "v\r");
}

// Values set in the program read back from the file exactly as set, though
// reading drops blanks and a pair of quotation marks at the ends, and a line
// end takes a CR before it.
TEST(IniDocument, SetValuesReadBackFromTheFileUnchanged) {
  using namespace std::string_literals;
  // Each value is set both over an existing key and under a new section, and must read back
  // exactly after Serialize and Parse. Values that reading would alter, such as blanks at the
  // ends, surrounding quotes or a final CR, have to be written protected.
  const std::string values[] = {
      "plain",          " blank at the front", "blank at the end\t", "\"in quotes\"",
      "'in quotes'",    "\"",                   "\"\"",               "ends in CR\r",
      "\rstarts with CR", "Latin-1 \xE9\xFF",  "NUL\0inside"s,      "",
      "a=b ;c \"d\"",
  };
  for (const auto& value : values) {
    auto doc = IniDocument::Parse("[a]\nk=old\n");
    ASSERT_TRUE(doc.Set("a", "k", value));
    ASSERT_TRUE(doc.Set("new", "k", value));
    const auto again = IniDocument::Parse(doc.Serialize());
    EXPECT_EQ(again.Value("a", "k"), value) << doc.Serialize();
    EXPECT_EQ(again.Value("new", "k"), value) << doc.Serialize();
  }
  // Values that read back as they are stay without quotation marks.
  auto doc = IniDocument::Parse("[a]\n");
  // A Windows-style path and a lone quote both read back as written, so Serialize writes them
  // bare.
  doc.Set("a", "k", "C:\\x y\\z.cod");
  doc.Set("a", "j", "\"x");
  EXPECT_EQ(doc.Serialize(), "[a]\nk=C:\\x y\\z.cod\nj=\"x\n");
}

// The value keeps only "first \r" and the rest is dropped. Because a trailing blank and CR would
// be lost on reading, Serialize writes it in quotation marks.
TEST(IniDocument, WhatNoLineCanHoldIsCutOrRefused) {
  // A value ends at its first line feed, in memory and in the file alike:
  // the rest could otherwise be read as keys of their own.
  auto doc = IniDocument::Parse("[a]\n");
  ASSERT_TRUE(doc.Set("a", "k", "first \r\nfile_path=other\n"));
  EXPECT_EQ(doc.Value("a", "k"), "first \r");
  const auto again = IniDocument::Parse(doc.Serialize());
  EXPECT_EQ(again.Value("a", "k"), "first \r");
  EXPECT_FALSE(again.Value("a", "file_path").has_value());

  // Refused: a section with ']' or a line feed, and a key that is empty or blank, looks like a
  // section, or holds '=' or a line feed. Each Set returns false and the document stays as it was.
  const std::pair<const char*, const char*> refused[] = {
      {"a]b", "k"}, {"a\nb", "k"}, {"a", ""},    {"a", " \t"},
      {"a", "[k]"}, {"a", "k=j"},  {"a", "k\nj"},
  };
  for (const auto& [section, key] : refused) {
    EXPECT_FALSE(doc.Set(section, key, "v")) << section << " / " << key;
  }
  EXPECT_EQ(doc.Serialize(), "[a]\nk=\"first \r\"\n");
}

// Binary bytes, unclosed brackets, a 10 MiB line with no line end and a cut-off file must all
// parse. Each section listed must also answer HasKeys.
TEST(IniDocument, HostileInputParsesWithoutTrouble) {
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>(i * 37));
  const std::string cases[] = {
      "", binary, "[", "[]", "[a", "=\n==\n[x]\n=v\n", std::string(10 * 1024 * 1024, 'q'),
      "[item1]\ntype=cod\nitem_na",  // truncated
  };
  for (const auto& text : cases) {
    const auto doc = IniDocument::Parse(text);
    for (const auto& name : doc.SectionNames()) (void)doc.HasKeys(name);
  }
  // A section line missing its ']' still names section a.
  EXPECT_EQ(IniDocument::Parse("[a\nk=v\n").Value("a", "k"), "v");
}

// SaveAtomically replaces the file's contents and returns false when the target folder does not
// exist. Load of a missing file returns an empty optional.
TEST(IniDocument, SaveAtomicallyReplacesTheFileOrLeavesItAlone) {
  testing::ScratchFolder scratch;
  const std::string path = scratch.Write("s.ini", "[a]\nk=old\n");
  auto doc = std::move(*IniDocument::Load(path));
  doc.Set("a", "k", "new");
  ASSERT_TRUE(doc.SaveAtomically(path));
  EXPECT_EQ(testing::ReadFile(path), "[a]\nk=new\n");
  EXPECT_FALSE(doc.SaveAtomically(scratch.path() + "missing/s.ini"));
  EXPECT_FALSE(IniDocument::Load(scratch.path() + "absent.ini").has_value());
}

}  // namespace
}  // namespace korvan
