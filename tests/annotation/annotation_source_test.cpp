/*
 * Checks how the NetAffx catalogue is parsed and how an annotation source is chosen from a
 * setting, a download folder and an account. ParseCatalogue turns tab-separated rows into
 * AnnotationListing entries, each with five required columns and optional size and SHA-256
 * columns. On the first unreadable row it returns an error naming that row's line.
 * MakeAnnotationSource gives the same answers as CheckAccountTransport, CheckDownloadFolder and
 * StagedFile, and any refusal leaves it with a null source and a fixed error text.
 */
#include <gtest/gtest.h>

#include "annotation/annotation_catalogue.h"
#include "annotation/annotation_source_choice.h"
#include "annotation/staged_file.h"
#include "text/text.h"

namespace korvan {
namespace {

TEST(AnnotationCatalogue, ReadsFiveColumnsAndNamesTheLineItCannotRead) {
  const AnnotationListing read =
      ParseCatalogue("# header\n\na.bpmap\tA\tbpmap\tHu\t2006\r\n"
                     "b.csv\t\tcsv\tMm\t2007\t\t\textra\n");
  EXPECT_EQ(read.error, std::nullopt);
  ASSERT_EQ(read.annotations.size(), 2u);
  EXPECT_EQ(read.annotations[0].filePath, "a.bpmap");
  EXPECT_EQ(read.annotations[0].date, "2006") << "without the CR";
  EXPECT_EQ(read.annotations[1].arrayType, "Mm");

  const AnnotationListing broken = ParseCatalogue("a.bpmap\tA\tbpmap\tHu\t2006\nb.bpmap\tB\tbpmap\n");
  EXPECT_EQ(broken.error, "The NetAffx catalogue has no file name and four columns on line 2.");
}

TEST(AnnotationCatalogue, ReadsTheOptionalSizeAndSha256Columns) {
  const std::string hash(64, 'a');
  struct Case {
    std::string columns;  // after the first five
    std::optional<std::uint64_t> size;
    std::string sha256;
    bool readable;
  };
  // Empty size and hash columns count as absent, and upper-case hex is read as lower case. A size
  // must be plain decimal within std::uint64_t: 18446744073709551615 is read, but one more, a
  // trailing word or a minus sign is refused. A hash of 63 digits, or of 64 with one non-hex
  // digit, is refused too.
  const std::vector<Case> cases = {
      {"", std::nullopt, "", true},
      {"\t", std::nullopt, "", true},
      {"\t\t", std::nullopt, "", true},
      {"\t0", 0, "", true},
      {"\t18446744073709551615\t" + hash, 18446744073709551615u, hash, true},
      {"\t\t" + std::string(64, 'A'), std::nullopt, hash, true},
      {"\t12\t" + hash + "\tmore", 12, hash, true},
      {"\t12 bytes", std::nullopt, "", false},
      {"\t-1", std::nullopt, "", false},
      {"\t18446744073709551616", std::nullopt, "", false},
      {"\t12\t" + hash.substr(1), std::nullopt, "", false},
      {"\t12\t" + hash.substr(1) + "g", std::nullopt, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    const AnnotationListing read = ParseCatalogue(
        "# header\nok.bpmap\t\tbpmap\t\t\nx.bpmap\tX\tbpmap\tHu\t2006" + c.columns + "\n");
    if (!c.readable) {
      EXPECT_EQ(read.error, Sprintf(kBadCatalogueCheck, 3));
      continue;
    }
    EXPECT_EQ(read.error, std::nullopt);
    ASSERT_EQ(read.annotations.size(), 2u);
    EXPECT_EQ(read.annotations[1].date, "2006");
    EXPECT_EQ(read.annotations[1].size, c.size);
    EXPECT_EQ(read.annotations[1].sha256, c.sha256);
  }
}

// Plain http with a password is refused whatever the case of the scheme, except to a loopback
// host: a numeric 127 address, localhost or [::1]. A private network address, or a name that only
// begins with 127., is refused.
TEST(AnnotationSourceChoice, SendsAPasswordOnlyOverHttpsOrLoopback) {
  struct Case {
    std::string setting;
    std::string password;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"https://netaffx.example/files/", "pw", false},
      {"http://netaffx.example/files/", "pw", true},
      {"HTTP://netaffx.example/files/", "pw", true},
      {"http://netaffx.example/files/", "", false},
      {"http://10.0.0.7:8080/", "pw", true},
      {"http://127.evil.example/", "pw", true},
      {"http://127.0.0.1:8080/netaffx/", "pw", false},
      {"http://127.1.2.3/", "pw", false},
      {"http://localhost/", "pw", false},
      {"http://[::1]:99/", "pw", false},
      {"/srv/netaffx mirror", "pw", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    const auto refusal = CheckAccountTransport(c.setting, c.password);
    EXPECT_EQ(refusal.has_value(), c.refused);
    // A refusal yields no source and kPasswordNeedsHttps; an accepted setting yields an empty
    // error.
    const auto choice = MakeAnnotationSource(c.setting, "/tmp/unused", {"ABCDEFGH1234", c.password});
    EXPECT_EQ(choice.source == nullptr, c.refused);
    EXPECT_EQ(choice.error, c.refused ? kPasswordNeedsHttps : "");
  }
  EXPECT_EQ(MakeAnnotationSource("", "/tmp/unused", {}).error, kNoNetAffxSource);
}

// An empty folder would put the files at the root of the file system.
TEST(AnnotationSourceChoice, RefusesAnEmptyDownloadFolder) {
  // A folder of blanks only counts as empty, for a web setting and a folder setting alike.
  for (const std::string folder : {"", "  "}) {
    for (const std::string setting : {"http://127.0.0.1:9/netaffx/", "/srv/netaffx mirror"}) {
      SCOPED_TRACE(setting);
      const auto choice = MakeAnnotationSource(setting, folder, {"ABCDEFGH1234", "pw"});
      EXPECT_EQ(choice.source, nullptr);
      EXPECT_EQ(choice.error, kNoDownloadFolder);
    }
    // StagedFile applies the same rule by itself, so no file is staged into an empty folder even
    // outside MakeAnnotationSource.
    const StagedFile staged(folder, "a.bpmap");
    EXPECT_FALSE(staged.ok());
    EXPECT_EQ(staged.error(), kNoDownloadFolder);
  }
  EXPECT_EQ(CheckDownloadFolder("affymetrix"), std::nullopt);
  // A scheme other than http or https is neither kind of source, and the error quotes the setting
  // as given.
  EXPECT_EQ(MakeAnnotationSource("ftp://netaffx.example/", "/tmp/unused", {}).error,
            "NetAffxSource= names neither a folder nor an http(s) address: ftp://netaffx.example/");
}

}  // namespace
}  // namespace korvan
