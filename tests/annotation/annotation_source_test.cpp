#include <gtest/gtest.h>

#include "annotation/annotation_catalogue.h"
#include "annotation/annotation_source_choice.h"

namespace korvan {
namespace {

TEST(AnnotationCatalogue, ReadsFiveColumnsAndNamesTheLineItCannotRead) {
  const AnnotationListing read =
      ParseCatalogue("# header\n\na.bpmap\tA\tbpmap\tHu\t2006\r\nb.csv\t\tcsv\tMm\t2007\textra\n");
  EXPECT_EQ(read.error, std::nullopt);
  ASSERT_EQ(read.annotations.size(), 2u);
  EXPECT_EQ(read.annotations[0].filePath, "a.bpmap");
  EXPECT_EQ(read.annotations[0].date, "2006") << "without the CR";
  EXPECT_EQ(read.annotations[1].arrayType, "Mm");

  const AnnotationListing broken = ParseCatalogue("a.bpmap\tA\tbpmap\tHu\t2006\nb.bpmap\tB\tbpmap\n");
  EXPECT_EQ(broken.error, "The NetAffx catalogue has no file name and four columns on line 2.");
}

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
    const auto choice = MakeAnnotationSource(c.setting, "/tmp/unused", {"ABCDEFGH1234", c.password});
    EXPECT_EQ(choice.source == nullptr, c.refused);
    EXPECT_EQ(choice.error, c.refused ? kPasswordNeedsHttps : "");
  }
  EXPECT_EQ(MakeAnnotationSource("", "/tmp/unused", {}).error, kNoNetAffxSource);
  EXPECT_EQ(MakeAnnotationSource("ftp://netaffx.example/", "/tmp/unused", {}).error,
            "NetAffxSource= names neither a folder nor an http(s) address: ftp://netaffx.example/");
}

}  // namespace
}  // namespace korvan
