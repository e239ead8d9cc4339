// Helpers for breakfit tests: a temporary folder, small files, program runs.
#pragma once

#include <string>
#include <vector>

namespace bftest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    std::vector<std::string> files() const;  // sorted names

private:
    std::string path_;
};

struct RunResult {
    int exitCode = -1;
    std::string out;
};

// Runs the built program inside dir with the given arguments.
RunResult runBreakfit(const TempDir& dir, const std::vector<std::string>& args);

std::vector<std::string> lines(const std::string& text);

// A model whose every scored position gets m = probability (uniform rows,
// width `width`, two blocks, identity-free calibration t = probability).
std::string flatWeights(double probability, int width = 4);

}  // namespace bftest
