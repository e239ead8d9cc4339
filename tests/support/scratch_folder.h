#pragma once
// A fresh temporary folder for one test, removed with everything in it, and
// a guard that puts the process's current folder back.

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace korvan::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvan-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern + "/";
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder with a final '/'.
  const std::string& path() const { return path_; }

  // A subfolder (created with its parents) with a final '/'.
  std::string Folder(const std::string& relative) const {
    std::filesystem::create_directories(path_ + relative);
    return path_ + relative + "/";
  }

  std::string Write(const std::string& relative, const std::string& content) const {
    std::ofstream(path_ + relative, std::ios::binary) << content;
    return path_ + relative;
  }

 private:
  std::string path_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CurrentFolderGuard {
 public:
  CurrentFolderGuard() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) != nullptr) saved_ = buffer;
  }
  ~CurrentFolderGuard() {
    if (saved_.empty()) return;
    [[maybe_unused]] const int restored = chdir(saved_.c_str());
  }
  CurrentFolderGuard(const CurrentFolderGuard&) = delete;
  CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;

 private:
  std::string saved_;
};

}  // namespace korvan::testing
