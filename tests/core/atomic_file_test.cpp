// The shared writer of workspace, session, settings and matrix files.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "fileio/atomic_file.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using testing::ReadFile;
using testing::ScratchFolder;

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

bool IsLink(const std::string& path) {
  return std::filesystem::is_symlink(std::filesystem::symlink_status(path));
}

// Only the files the test made: no temporary file was left behind.
std::size_t EntriesIn(const std::string& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(AtomicFile, WritesThroughLinksToTheFileTheyName) {
  ScratchFolder scratch;
  scratch.Folder("data");
  const std::string real = scratch.Write("data/real.kvs", "old\n");
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  // A relative link, and an absolute one that leads to it.
  ASSERT_EQ(::symlink("data/real.kvs", (scratch.path() + "near.kvs").c_str()), 0);
  const std::string near = scratch.path() + "near.kvs";
  ASSERT_EQ(::symlink(near.c_str(), (scratch.path() + "far.kvs").c_str()), 0);

  ASSERT_TRUE(WriteFileAtomically(scratch.path() + "far.kvs", "new\n"));

  EXPECT_TRUE(IsLink(near));
  EXPECT_TRUE(IsLink(scratch.path() + "far.kvs"));
  EXPECT_EQ(ReadFile(real), "new\n") << "the linked file itself is current";
  EXPECT_EQ(ModeOf(real), 0640u) << "and keeps its mode";
  EXPECT_EQ(EntriesIn(scratch.path() + "data"), 1u);
}

TEST(AtomicFile, ALinkToAFileNotYetMadeMakesThatFile) {
  ScratchFolder scratch;
  scratch.Folder("data");
  ASSERT_EQ(::symlink("data/later.kvs", (scratch.path() + "link.kvs").c_str()), 0);
  ASSERT_TRUE(WriteFileAtomically(scratch.path() + "link.kvs", "made\n"));
  EXPECT_TRUE(IsLink(scratch.path() + "link.kvs"));
  EXPECT_EQ(ReadFile(scratch.path() + "data/later.kvs"), "made\n");
}

TEST(AtomicFile, RefusesWhatCannotBeWrittenAndLeavesItAlone) {
  ScratchFolder scratch;
  // Read-only by its own write bits: refused also when the tests run as
  // root, whom the access rules would let write anything.
  const std::string readOnly = scratch.Write("read-only.kvs", "kept\n");
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  EXPECT_FALSE(WriteFileAtomically(readOnly, "lost\n"));
  EXPECT_EQ(ReadFile(readOnly), "kept\n");
  EXPECT_EQ(ModeOf(readOnly), 0444u);

  // The same file reached through a link.
  ASSERT_EQ(::symlink(readOnly.c_str(), (scratch.path() + "link.kvs").c_str()), 0);
  EXPECT_FALSE(WriteFileAtomically(scratch.path() + "link.kvs", "lost\n"));
  EXPECT_EQ(ReadFile(readOnly), "kept\n");
  EXPECT_TRUE(IsLink(scratch.path() + "link.kvs"));

  // Links that lead round in a circle name no file.
  ASSERT_EQ(::symlink("b.kvs", (scratch.path() + "a.kvs").c_str()), 0);
  ASSERT_EQ(::symlink("a.kvs", (scratch.path() + "b.kvs").c_str()), 0);
  EXPECT_FALSE(WriteFileAtomically(scratch.path() + "a.kvs", "lost\n"));
  EXPECT_TRUE(IsLink(scratch.path() + "a.kvs"));

  EXPECT_EQ(EntriesIn(scratch.path()), 4u) << "no temporary file is left";
}

}  // namespace
}  // namespace korvan
