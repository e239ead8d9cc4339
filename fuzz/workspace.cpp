// The workspace reader: open, merge the same file again, save, reopen what
// was saved and save it once more. A project equals the saved one when it
// saves to the same bytes: every field the workspace keeps is written.
// Domain: any bytes; every value the project takes from a file holds no line
// feed, so each is written to read back as it was.

#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "ini/ini_document.h"
#include "project/project.h"
#include "recording_platform.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const korvan_fuzz::CurrentFolderGuard folderGuard;
  const std::string input = korvan_fuzz::WriteScratch("input.kvs", korvan_fuzz::AsText(data, size));
  const std::string saved = korvan_fuzz::ScratchFolder() + "saved.kvs";
  const std::string resaved = korvan_fuzz::ScratchFolder() + "resaved.kvs";

  korvan::testing::RecordingPlatform platform;
  korvan::CKorvanProject project(platform);
  if (!project.OpenWorkspace(input)) return 0;
  project.MergeWorkspace(input);
  FUZZ_CHECK(project.SaveWorkspace(saved));

  korvan::testing::RecordingPlatform again;
  korvan::CKorvanProject reopened(again);
  FUZZ_CHECK(reopened.OpenWorkspace(saved));
  FUZZ_CHECK(again.messages.empty());
  FUZZ_CHECK(reopened.SaveWorkspace(resaved));
  FUZZ_CHECK(ReadAll(resaved) == ReadAll(saved));
  return 0;
}
