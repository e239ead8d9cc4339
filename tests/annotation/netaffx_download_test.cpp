/*
 * Drives the annotation download flow (ListAnnotations, RowsOfTypes, DownloadRows) against a
 * mirror folder and against a TestWebServer serving the same folder. The parameterised fixture
 * runs each shared test once per kind. NetAffxWeb runs only the web cases: a wrong password, a
 * cut-off body, a body without a length, proxies, and the password never being written. Summaries
 * reach RecordingPlatform as one message when all succeed, or as one error when any download
 * fails.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "annotation/annotation_source_choice.h"
#include "annotation/netaffx_import.h"
#include "annotation/staged_file.h"
#include "loopback_listener.h"
#include "recording_platform.h"
#include "scratch_folder.h"
#include "test_web_server.h"
#include "text/text.h"

namespace korvan {
namespace {

using testing::LoopbackListener;
using testing::ReadFile;
using testing::RecordingPlatform;
using testing::ScratchFolder;
using testing::ServedFaults;
using testing::TestWebServer;

// The trailing slash lets a file name be appended directly, as in kMirror + name.
const std::string kMirror = KORVAN_TEST_DATA "/netaffx/";
const std::string kIdentifier = "ABCDEFGH1234";
// A distinctive password, so finding it in a written file or a platform call cannot happen by
// chance.
const std::string kPassword = "s3cret-Pa55word";

// Stops every transfer at its first sign of progress.
class CancellingPlatform : public RecordingPlatform {
 public:
  // Transfer names in the order WatchTransfer was asked for them, showing which downloads started.
  std::vector<std::string> watched;
  std::unique_ptr<TransferMonitor> WatchTransfer(const std::string& what) override {
    struct Stop : TransferMonitor {
      // Returning false on the first progress report asks for the transfer to stop; the cancel
      // test expects this to end the whole run.
      bool Progress(std::uint64_t, std::uint64_t) override { return false; }
    };
    watched.push_back(what);
    return std::make_unique<Stop>();
  }
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Sets an environment variable, or unsets it, for as long as it lives.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, const char* value) : name_(std::move(name)) {
    // The earlier value is kept so the destructor can restore it, or unset the variable if it had
    // none.
    if (const char* old = std::getenv(name_.c_str())) saved_ = old;
    if (value != nullptr) {
      setenv(name_.c_str(), value, 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ~ScopedVariable() {
    if (saved_) {
      setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

enum class Kind { Folder, Web };

class NetAffxDownload : public ::testing::TestWithParam<Kind> {
 protected:
  ScratchFolder scratch;
  std::string downloads = scratch.path() + "affymetrix";  // made by the first download
  std::unique_ptr<TestWebServer> server;

  void SetUp() override {
    // Only the web kind starts a server; with the folder kind, server stays null and Source() uses
    // the mirror folder.
    if (GetParam() == Kind::Web) {
      ServedFaults faults;
      // Each fault belongs to one named file. Cut.bpmap stops after its length was promised,
      // Mm35b_P01R.bpmap is sent whole without a length, and Sized.bpmap and Unsized.bpmap are
      // sent half without a length.
      faults.cutOff = "Cut.bpmap";
      faults.withoutLength = {"Mm35b_P01R.bpmap"};
      faults.halfWithoutLength = {"Sized.bpmap", "Unsized.bpmap"};
      server = std::make_unique<TestWebServer>(kMirror, kIdentifier, kPassword, faults);
    }
  }

  // The default password is the one the server accepts; any other gets HTTP 401 from it.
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
      // Rows are taken in catalogue order, not in the order of names, so summaries list files as
      // the catalogue does.
      if (std::find(names.begin(), names.end(), row.name) != names.end()) chosen.push_back(row);
    }
    DownloadRows(source, annotations, chosen, platform);
  }

  std::vector<std::string> FilesInDownloads() {
    std::vector<std::string> names;
    // The folder does not exist before the first download, which counts as holding no files.
    if (!std::filesystem::exists(downloads)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(downloads)) {
      names.push_back(entry.path().filename().string());
    }
    // Sorted so comparisons do not depend on directory order.
    std::sort(names.begin(), names.end());
    return names;
  }

  // The first line of the summary shown after the downloads.
  std::string Counts(int retrieved, int upToDate, int failed) const {
    return "Retrieved: " + std::to_string(retrieved) + ", up to date: " + std::to_string(upToDate) +
           ", failed: " + std::to_string(failed) + ", in " + downloads + "\n\n";
  }
};

// Type matching ignores case (Upper.bpmap's type is BPMAP) but not blanks, so "bpmap " matches
// nothing. "*" matches every type, giving all nine catalogue rows.
TEST_P(NetAffxDownload, ListsTheRequestedTypeInAnyCaseInCatalogueOrder) {
  RecordingPlatform platform;
  auto source = Source();
  const auto annotations = ListAnnotations(*source, platform);
  EXPECT_TRUE(platform.messages.empty());
  std::vector<std::string> names;
  for (const AnnotationRow& row : RowsOfTypes(annotations, {kBpmapType})) {
    names.push_back(row.name);
    EXPECT_EQ(annotations.at(row.index).filePath, row.name) << "the row map points back";
  }
  // The capitalised "BPMAP" too; not the csv.
  EXPECT_EQ(names, (std::vector<std::string>{"Hs35b_P01R_v01.bpmap", "Upper.bpmap", "Missing.bpmap",
                                             "Mm35b_P01R.bpmap", "Cut.bpmap", "Sized.bpmap",
                                             "Unsized.bpmap", "Damaged.bpmap"}));
  const auto rows = RowsOfTypes(annotations, {"csv", "*"});
  ASSERT_EQ(rows.size(), 9u) << "\"*\" takes any type";
  EXPECT_EQ(rows[0].arrayType, "Hu35b-P01R");
  EXPECT_EQ(rows[0].description, "Human promoter 1.0R library");
  EXPECT_EQ(rows[0].date, "2006-03-01");
  EXPECT_TRUE(RowsOfTypes(annotations, {"bpmap "}).empty());
}

// With one failure, the whole summary goes to errors and nothing to messages. The failure's reason
// follows on a line indented by four spaces.
TEST_P(NetAffxDownload, RetrievesThenFindsTheFileUpToDateAndGoesOnAfterAFailure) {
  RecordingPlatform platform;
  auto source = Source();
  DownloadNamed(*source, platform, {"Hs35b_P01R_v01.bpmap", "Missing.bpmap", "Mm35b_P01R.bpmap"});
  // One summary, as an error since one failed, with the failure's reason.
  EXPECT_TRUE(platform.messages.empty());
  ASSERT_EQ(platform.errors.size(), 1u);
  const std::string& summary = platform.errors[0];
  EXPECT_EQ(summary.rfind(Counts(2, 0, 1) +
                              "Retrieved annotation: Hs35b_P01R_v01.bpmap\n"
                              "Failed to retrieve annotation: Missing.bpmap\n    ",
                          0),
            0u)
      << summary;
  EXPECT_NE(summary.find("Missing.bpmap", summary.find("\n    ")), std::string::npos)
      << "the reason names the file: " << summary;
  EXPECT_TRUE(EndsWith(summary, "\nRetrieved annotation: Mm35b_P01R.bpmap")) << summary;
  EXPECT_EQ(ReadFile(downloads + "/Hs35b_P01R_v01.bpmap"), ReadFile(kMirror + "Hs35b_P01R_v01.bpmap"));

  // A changed local copy is replaced; an identical one is left alone.
  std::ofstream(downloads + "/Mm35b_P01R.bpmap", std::ios::binary) << "older";
  platform.errors.clear();
  // Second pass: Hs35b_P01R_v01.bpmap matches the mirror and is skipped, while Mm35b_P01R.bpmap
  // now holds other bytes and is fetched again. With no failure, the summary goes to messages.
  DownloadNamed(*source, platform, {"Hs35b_P01R_v01.bpmap", "Mm35b_P01R.bpmap"});
  EXPECT_TRUE(platform.errors.empty());
  EXPECT_EQ(platform.messages,
            (std::vector<std::string>{
                Counts(1, 1, 0) +
                "Annotation file is up to date - no download: Hs35b_P01R_v01.bpmap\n"
                "Retrieved annotation: Mm35b_P01R.bpmap"}));
  EXPECT_EQ(ReadFile(downloads + "/Mm35b_P01R.bpmap"), ReadFile(kMirror + "Mm35b_P01R.bpmap"));
  EXPECT_EQ(FilesInDownloads(),
            (std::vector<std::string>{"Hs35b_P01R_v01.bpmap", "Mm35b_P01R.bpmap"}))
      << "no temporary file stays behind";
}

// The catalogue's SHA-256 for Damaged.bpmap differs from the served bytes, so the download fails
// and the local copy keeps its contents.
TEST_P(NetAffxDownload, AFileWithoutTheCataloguesSha256IsAFailure) {
  RecordingPlatform platform;
  auto source = Source();
  // A good copy already there stays as it is.
  std::filesystem::create_directories(downloads);
  std::ofstream(downloads + "/Damaged.bpmap", std::ios::binary) << "kept";
  DownloadNamed(*source, platform, {"Damaged.bpmap"});
  EXPECT_EQ(platform.errors,
            (std::vector<std::string>{Counts(0, 0, 1) +
                                      "Failed to retrieve annotation: Damaged.bpmap\n    " +
                                      Sprintf(kSha256Differs, "Damaged.bpmap")}));
  EXPECT_EQ(FilesInDownloads(), (std::vector<std::string>{"Damaged.bpmap"}));
  EXPECT_EQ(ReadFile(downloads + "/Damaged.bpmap"), "kept");
}

TEST_P(NetAffxDownload, NothingChosenIsSaidAndNothingFetched) {
  RecordingPlatform platform;
  auto source = Source();
  // With no names, no row is chosen and the download folder is never created.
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
  // Two rows are chosen, but cancelling the first ends the run. Only one transfer is watched, and
  // the second row is reported as not downloaded.
  DownloadRows(*source, annotations, {rows[0], rows[1]}, platform);
  EXPECT_EQ(platform.watched, (std::vector<std::string>{"Downloading Hs35b_P01R_v01.bpmap"}));
  EXPECT_EQ(platform.errors, (std::vector<std::string>{
                                 Counts(0, 0, 1) +
                                 "Failed to retrieve annotation: Hs35b_P01R_v01.bpmap\n"
                                 "    Cancelled.\n"
                                 "1 more not downloaded."}));
  // Any file left in the folder, a partial one included, fails the test.
  for (const std::string& name : FilesInDownloads()) ADD_FAILURE() << name;
}

INSTANTIATE_TEST_SUITE_P(Sources, NetAffxDownload, ::testing::Values(Kind::Folder, Kind::Web),
                         [](const auto& info) {
                           return std::string(info.param == Kind::Folder ? "Folder" : "Web");
                         });

// Instantiated only with Kind::Web, so server is always set in these tests.
class NetAffxWeb : public NetAffxDownload {};

TEST_P(NetAffxWeb, AWrongPasswordIsReportedAsRefused) {
  RecordingPlatform platform;
  // The server answers 401 to this password, so the listing is empty and the reason goes to
  // messages.
  auto source = Source("wrong");
  EXPECT_TRUE(ListAnnotations(*source, platform).empty());
  EXPECT_EQ(platform.messages,
            (std::vector<std::string>{"The NetAffx server refused the identifier or password "
                                      "(HTTP 401). Check them and try again."}));
  // A direct Download, with nullptr as its second argument, fails the same way and writes nothing.
  const DownloadOutcome outcome =
      source->Download({"Hs35b_P01R_v01.bpmap", "", "bpmap", "", "", {}, {}}, nullptr);
  EXPECT_EQ(outcome.status, kDownloadFailed);
  EXPECT_NE(outcome.error.find("HTTP 401"), std::string::npos);
  EXPECT_TRUE(FilesInDownloads().empty());
}

TEST_P(NetAffxWeb, ADownloadCutOffHalfWayLeavesNothingBehind) {
  RecordingPlatform platform;
  auto source = Source();
  // Cut.bpmap is promised as 1 MiB but stops after 64 KiB. Its failure says how much remained, and
  // the other file is still retrieved.
  DownloadNamed(*source, platform, {"Cut.bpmap", "Hs35b_P01R_v01.bpmap"});
  ASSERT_EQ(platform.errors.size(), 1u);
  const std::string& summary = platform.errors[0];
  EXPECT_EQ(summary.rfind(Counts(1, 0, 1) + "Retrieved annotation: Hs35b_P01R_v01.bpmap\n" +
                              "Failed to retrieve annotation: Cut.bpmap\n    ",
                          0),
            0u)
      << summary;
  EXPECT_NE(summary.find("remaining"), std::string::npos) << "says it was cut off";
  EXPECT_EQ(FilesInDownloads(), (std::vector<std::string>{"Hs35b_P01R_v01.bpmap"}));
}

// A server that sends no length ends the body by closing the connection,
// cut off or not: the catalogue's size or SHA-256 tells which, and without
// them the file is not taken.
TEST_P(NetAffxWeb, ADownloadWithoutALengthIsKeptOnlyWhenTheCatalogueConfirmsIt) {
  RecordingPlatform platform;
  auto source = Source();
  // Mm35b_P01R.bpmap arrives whole and is kept. Sized.bpmap arrives as sized / 2 bytes, the same
  // integer halving the server uses, and its catalogue size refuses it. Unsized.bpmap has no size
  // to check against and fails with kLengthUnknown.
  DownloadNamed(*source, platform, {"Mm35b_P01R.bpmap", "Sized.bpmap", "Unsized.bpmap"});
  const auto sized = std::filesystem::file_size(kMirror + "Sized.bpmap");
  EXPECT_EQ(platform.errors,
            (std::vector<std::string>{
                Counts(1, 0, 2) + "Retrieved annotation: Mm35b_P01R.bpmap\n" +
                "Failed to retrieve annotation: Sized.bpmap\n    " +
                Sprintf(kSizeDiffers, "Sized.bpmap", static_cast<unsigned long long>(sized / 2),
                        static_cast<unsigned long long>(sized)) +
                "\nFailed to retrieve annotation: Unsized.bpmap\n    " +
                Sprintf(kLengthUnknown, "Unsized.bpmap")}));
  EXPECT_EQ(FilesInDownloads(), (std::vector<std::string>{"Mm35b_P01R.bpmap"}));
}

// With a proxy in the environment, a plain http:// login would hand the
// password to it in the clear.
TEST_P(NetAffxWeb, PlainHttpGoesThroughNoProxy) {
  // Each proxy variable is tried alone with a fresh listener. Both no_proxy spellings are unset so
  // that loopback is not exempted by them.
  for (const char* variable : {"http_proxy", "ALL_PROXY", "all_proxy"}) {
    SCOPED_TRACE(variable);
    LoopbackListener proxy;
    const ScopedVariable noProxy("no_proxy", nullptr);
    const ScopedVariable noProxyCapitals("NO_PROXY", nullptr);
    const ScopedVariable named(variable, proxy.address().c_str());
    RecordingPlatform platform;
    auto source = Source();
    // Cleared each round so the file is retrieved again rather than found up to date.
    std::filesystem::remove_all(downloads);
    DownloadNamed(*source, platform, {"Hs35b_P01R_v01.bpmap"});
    EXPECT_EQ(platform.messages,
              (std::vector<std::string>{Counts(1, 0, 0) +
                                        "Retrieved annotation: Hs35b_P01R_v01.bpmap"}));
    // The download succeeded and nothing reached the listener, so the request did not go through
    // the proxy.
    EXPECT_EQ(proxy.received(), "");
  }
}

TEST_P(NetAffxWeb, ThePasswordIsInNoFileWritten) {
  RecordingPlatform platform;
  auto source = Source();
  DownloadNamed(*source, platform,
                {"Hs35b_P01R_v01.bpmap", "Mm35b_P01R.bpmap", "Missing.bpmap", "Cut.bpmap"});
  // At least the catalogue and the four files were requested, each with the password.
  EXPECT_GE(server->requests(), 5);
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.path())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    EXPECT_EQ(ReadFile(entry.path().string()).find(kPassword), std::string::npos) << entry.path();
  }
  // Only the two files that downloaded in full are written; Missing.bpmap and Cut.bpmap leave
  // nothing behind.
  EXPECT_EQ(files, 2);
  EXPECT_FALSE(platform.calls.empty());
  // The text of every platform call must lack the password as well.
  for (const std::string& call : platform.calls) {
    EXPECT_EQ(call.find(kPassword), std::string::npos) << call;
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, NetAffxWeb, ::testing::Values(Kind::Web),
                         [](const auto&) { return std::string("Web"); });

}  // namespace
}  // namespace korvan
