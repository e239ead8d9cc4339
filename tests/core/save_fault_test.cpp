// Saves that fail part way: the file-size limit cuts the write short, or the
// folder has turned read-only. The old workspace, settings file or matrix
// must stay byte for byte, no half-written file may be left beside it, and
// the failure is reported the way each writer reports it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

#include "ini/ini_document.h"
#include "matrix/change_strand.h"
#include "project/messages.h"
#include "project/project.h"
#include "project/settings_file.h"
#include "recording_platform.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using testing::ReadFile;
using testing::RecordingPlatform;
using testing::ScratchFolder;

enum class Fault { FileSizeLimit, ReadOnlyFolder };

// Whoever runs the tests, root included, meets the read-only folder: root
// passes over directory permissions, so the save runs as this user then.
constexpr uid_t kUnprivilegedId = 65534;

// Smaller than every new content below, so each write stops part way.
constexpr rlim_t kFileSizeLimit = 16;

// Runs the save in a child process under the fault, so the limit and the
// change of user end with it. True when the save reported its failure.
bool SaveFailsUnder(Fault fault, const std::function<bool()>& saveReportsFailure) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (fault == Fault::FileSizeLimit) {
      const rlimit limit{kFileSizeLimit, kFileSizeLimit};
      // Ignored, the signal lets the write return EFBIG instead of ending us.
      if (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    } else if (::geteuid() == 0 && (::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0)) {
      ::_exit(2);
    }
    ::_exit(saveReportsFailure() ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

std::set<std::string> Listing(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

struct SaveCase {
  const char* name;
  const char* file;
  const char* oldContent;
  // Saves new content over FOLDER/file; true when it reported the failure
  // as that writer does.
  std::function<bool(const std::string& path)> saveReportsFailure;
};

const SaveCase kSaves[] = {
    {"workspace", "p.kvs", "[item1]\ntype=cod\nitem_name=old.cod\nfile_path=old.cod\n",
     [](const std::string& path) {
       RecordingPlatform platform;
       CKorvanProject project{platform};
       project.AddOutputItem(types::COD, 1, "new peaks.cod", "/data/new peaks.cod");
       return !project.SaveWorkspace(path) &&
              platform.messages == std::vector<std::string>{msg::kCannotOpenDestination} &&
              project.isModified();
     }},
    // A dialog's settings write reports nothing; the dialog still remembers
    // the value for the rest of the session.
    {"settings file", "p.kvs.dd", "[GetMatchControl]\nRegionLength=500\n",
     [](const std::string& path) {
       ProjectSettingsFile settings;
       settings.Bind(path);
       settings.Write("GetMatchControl", "RegionLength", "750");
       return settings.Read("GetMatchControl", "RegionLength") == "750";
     }},
    {"ini document", "p.kvs.dd", "[GetMatchControl]\nRegionLength=500\n",
     [](const std::string& path) {
       auto document = IniDocument::Load(path);
       if (!document) return false;
       document->Set("GetMatchControl", "OutputFile0", "/data/ctrl.cod");
       return !document->SaveAtomically(path);
     }},
    // Change Strand says nothing when the rewrite fails.
    {"matrix", "m.mat", "1 2 3 4\n5 6 7 8\n9 10 11 12\n13 14 15 16\n",
     [](const std::string& path) {
       RecordingPlatform platform;
       return !ChangeStrand(path, platform) && platform.messages.empty();
     }},
};

class SaveFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(SaveFaultTest, LeavesTheOldFileByteForByteAndReportsTheFailure) {
  for (const SaveCase& save : kSaves) {
    SCOPED_TRACE(save.name);
    ScratchFolder scratch;
    const std::string folder = scratch.Folder("project");
    const std::string path = scratch.Write(std::string("project/") + save.file, save.oldContent);
    // Only the folder refuses: the file itself may be written by anyone.
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
    if (GetParam() == Fault::ReadOnlyFolder) {
      ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    }
    const auto before = Listing(folder);

    EXPECT_TRUE(SaveFailsUnder(GetParam(), [&] { return save.saveReportsFailure(path); }));

    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(ReadFile(path), save.oldContent);
    EXPECT_EQ(Listing(folder), before) << "no half-written file is left";

    save.saveReportsFailure(path);
    EXPECT_NE(ReadFile(path), save.oldContent) << "without the fault the same save goes through";
  }
}

INSTANTIATE_TEST_SUITE_P(Save, SaveFaultTest,
                         ::testing::Values(Fault::FileSizeLimit, Fault::ReadOnlyFolder),
                         [](const auto& info) {
                           return info.param == Fault::FileSizeLimit ? "FileSizeLimit"
                                                                     : "ReadOnlyFolder";
                         });

}  // namespace
}  // namespace korvan
