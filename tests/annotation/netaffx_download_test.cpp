#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "annotation/annotation_source_choice.h"
#include "annotation/netaffx_import.h"
#include "recording_platform.h"
#include "scratch_folder.h"
#include "test_web_server.h"

namespace korvan {
namespace {

using testing::ReadFile;
using testing::RecordingPlatform;
using testing::ScratchFolder;
using testing::TestWebServer;

const std::string kMirror = KORVAN_TEST_DATA "/netaffx/";
const std::string kIdentifier = "ABCDEFGH1234";
const std::string kPassword = "s3cret-Pa55word";

// Stops every transfer at its first sign of progress.
class CancellingPlatform : public RecordingPlatform {
 public:
  std::vector<std::string> watched;
  std::unique_ptr<TransferMonitor> WatchTransfer(const std::string& what) override {
    struct Stop : TransferMonitor {
      bool Progress(std::uint64_t, std::uint64_t) override { return false; }
    };
    watched.push_back(what);
    return std::make_unique<Stop>();
  }
};

enum class Kind { Folder, Web };

class NetAffxDownload : public ::testing::TestWithParam<Kind> {
 protected:
  ScratchFolder scratch;
  std::string downloads = scratch.path() + "affymetrix";  // made by the first download
  std::unique_ptr<TestWebServer> server;

  void SetUp() override {
    if (GetParam() == Kind::Web) {
      server = std::make_unique<TestWebServer>(kMirror, kIdentifier, kPassword, "Cut.bpmap");
    }
  }

  std::unique_ptr<AnnotationSource> Source(const std::string& password = kPassword) {
    const std::string setting = server ? server->baseAddress() : kMirror;
    auto choice = MakeAnnotationSource(setting, downloads, {kIdentifier, password});
    EXPECT_EQ(choice.error, "");
    return std::move(choice.source);
  }

  // Lists the source's BPMAP rows and downloads those named, in order.
  void DownloadNamed(AnnotationSource& source, Platform& platform,
                     const std::vector<std::string>& names) {
    const auto annotations = ListAnnotations(source, platform);
    std::vector<AnnotationRow> chosen;
    for (const AnnotationRow& row : RowsOfTypes(annotations, {kBpmapType})) {
      if (std::find(names.begin(), names.end(), row.name) != names.end()) chosen.push_back(row);
    }
    DownloadRows(source, annotations, chosen, platform);
  }

  std::vector<std::string> FilesInDownloads() {
    std::vector<std::string> names;
    if (!std::filesystem::exists(downloads)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(downloads)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_P(NetAffxDownload, ListsTheRequestedTypeExactlyInCatalogueOrder) {
  RecordingPlatform platform;
  auto source = Source();
  const auto annotations = ListAnnotations(*source, platform);
  EXPECT_TRUE(platform.messages.empty());
  std::vector<std::string> names;
  for (const AnnotationRow& row : RowsOfTypes(annotations, {kBpmapType})) {
    names.push_back(row.name);
    EXPECT_EQ(annotations.at(row.index).filePath, row.name) << "the row map points back";
  }
  // Not the capitalised "BPMAP", not the csv.
  EXPECT_EQ(names, (std::vector<std::string>{"Hs35b_P01R_v01.bpmap", "Missing.bpmap",
                                             "Mm35b_P01R.bpmap", "Cut.bpmap"}));
  const auto rows = RowsOfTypes(annotations, {"csv", "*"});
  ASSERT_EQ(rows.size(), 6u) << "\"*\" takes any type";
  EXPECT_EQ(rows[0].arrayType, "Hu35b-P01R");
  EXPECT_EQ(rows[0].description, "Human promoter 1.0R library");
  EXPECT_EQ(rows[0].date, "2006-03-01");
  EXPECT_TRUE(RowsOfTypes(annotations, {"bpmap "}).empty());
}

TEST_P(NetAffxDownload, RetrievesThenFindsTheFileUpToDateAndGoesOnAfterAFailure) {
  RecordingPlatform platform;
  auto source = Source();
  DownloadNamed(*source, platform, {"Hs35b_P01R_v01.bpmap", "Missing.bpmap", "Mm35b_P01R.bpmap"});
  ASSERT_EQ(platform.messages.size(), 3u);
  EXPECT_EQ(platform.messages[0], "Retrieved annotation: Hs35b_P01R_v01.bpmap");
  EXPECT_EQ(platform.messages[1].rfind("Failed to retrieve annotation: Missing.bpmap\n", 0), 0u)
      << platform.messages[1];
  EXPECT_EQ(platform.messages[2], "Retrieved annotation: Mm35b_P01R.bpmap");
  EXPECT_EQ(ReadFile(downloads + "/Hs35b_P01R_v01.bpmap"), ReadFile(kMirror + "Hs35b_P01R_v01.bpmap"));

  // A changed local copy is replaced; an identical one is left alone.
  std::ofstream(downloads + "/Mm35b_P01R.bpmap", std::ios::binary) << "older";
  platform.messages.clear();
  DownloadNamed(*source, platform, {"Hs35b_P01R_v01.bpmap", "Mm35b_P01R.bpmap"});
  EXPECT_EQ(platform.messages,
            (std::vector<std::string>{"Annotation file is up to date - no download: Hs35b_P01R_v01.bpmap",
                                      "Retrieved annotation: Mm35b_P01R.bpmap"}));
  EXPECT_EQ(ReadFile(downloads + "/Mm35b_P01R.bpmap"), ReadFile(kMirror + "Mm35b_P01R.bpmap"));
  EXPECT_EQ(FilesInDownloads(),
            (std::vector<std::string>{"Hs35b_P01R_v01.bpmap", "Mm35b_P01R.bpmap"}))
      << "no temporary file stays behind";
}

TEST_P(NetAffxDownload, NothingChosenIsSaidAndNothingFetched) {
  RecordingPlatform platform;
  auto source = Source();
  DownloadNamed(*source, platform, {});
  EXPECT_EQ(platform.messages, (std::vector<std::string>{"No items were selected!\n"}));
  EXPECT_TRUE(FilesInDownloads().empty());
}

TEST_P(NetAffxDownload, ACancelledDownloadLeavesNothingAndEndsTheRun) {
  RecordingPlatform lister;
  auto source = Source();
  const auto annotations = ListAnnotations(*source, lister);
  const auto rows = RowsOfTypes(annotations, {kBpmapType});
  CancellingPlatform platform;
  DownloadRows(*source, annotations, {rows[0], rows[1]}, platform);
  EXPECT_EQ(platform.watched, (std::vector<std::string>{"Downloading Hs35b_P01R_v01.bpmap"}));
  EXPECT_EQ(platform.messages,
            (std::vector<std::string>{"Failed to retrieve annotation: Hs35b_P01R_v01.bpmap"}));
  for (const std::string& name : FilesInDownloads()) ADD_FAILURE() << name;
}

INSTANTIATE_TEST_SUITE_P(Sources, NetAffxDownload, ::testing::Values(Kind::Folder, Kind::Web),
                         [](const auto& info) {
                           return std::string(info.param == Kind::Folder ? "Folder" : "Web");
                         });

class NetAffxWeb : public NetAffxDownload {};

TEST_P(NetAffxWeb, AWrongPasswordIsReportedAsRefused) {
  RecordingPlatform platform;
  auto source = Source("wrong");
  EXPECT_TRUE(ListAnnotations(*source, platform).empty());
  EXPECT_EQ(platform.messages,
            (std::vector<std::string>{"The NetAffx server refused the identifier or password "
                                      "(HTTP 401). Check them and try again."}));
  const DownloadOutcome outcome = source->Download({"Hs35b_P01R_v01.bpmap", "", "bpmap", "", ""}, nullptr);
  EXPECT_EQ(outcome.status, kDownloadFailed);
  EXPECT_NE(outcome.error.find("HTTP 401"), std::string::npos);
  EXPECT_TRUE(FilesInDownloads().empty());
}

TEST_P(NetAffxWeb, ADownloadCutOffHalfWayLeavesNothingBehind) {
  RecordingPlatform platform;
  auto source = Source();
  DownloadNamed(*source, platform, {"Cut.bpmap", "Hs35b_P01R_v01.bpmap"});
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_EQ(platform.messages[0], "Retrieved annotation: Hs35b_P01R_v01.bpmap");
  EXPECT_EQ(platform.messages[1].rfind("Failed to retrieve annotation: Cut.bpmap\n", 0), 0u)
      << platform.messages[1];
  EXPECT_NE(platform.messages[1].find("remaining"), std::string::npos) << "says it was cut off";
  EXPECT_EQ(FilesInDownloads(), (std::vector<std::string>{"Hs35b_P01R_v01.bpmap"}));
}

TEST_P(NetAffxWeb, ThePasswordIsInNoFileWritten) {
  RecordingPlatform platform;
  auto source = Source();
  DownloadNamed(*source, platform,
                {"Hs35b_P01R_v01.bpmap", "Mm35b_P01R.bpmap", "Missing.bpmap", "Cut.bpmap"});
  EXPECT_GE(server->requests(), 5);
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.path())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    EXPECT_EQ(ReadFile(entry.path().string()).find(kPassword), std::string::npos) << entry.path();
  }
  EXPECT_EQ(files, 2);
  for (const std::string& message : platform.messages) {
    EXPECT_EQ(message.find(kPassword), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, NetAffxWeb, ::testing::Values(Kind::Web),
                         [](const auto&) { return std::string("Web"); });

}  // namespace
}  // namespace korvan
