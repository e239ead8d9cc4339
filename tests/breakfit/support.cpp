/*
 * Test helpers that make a private temporary directory, write and read files in it, and run the
 * breakfit executable inside it with its standard output captured. A TempDir owns its directory
 * from construction to destruction and removes the whole tree when it goes. runBreakfit takes a
 * TempDir for its working directory and path. lines and flatWeights build and split test text.
 */
#include "support.hpp"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace bftest {

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "breakfit-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer itself, so the string's own writable data
    // is passed and then kept as the path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& content) const
{
    std::ofstream(file(name), std::ios::binary) << content;
}

std::string TempDir::read(const std::string& name) const
{
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TempDir::exists(const std::string& name) const { return fs::exists(file(name)); }

std::vector<std::string> TempDir::files() const
{
    std::vector<std::string> names;
    // directory_iterator lists only direct entries, in no set order, so the names are sorted to
    // give tests a stable order.
    for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

namespace {
std::string quote(const std::string& s)
{
    std::string q = "'";
    // POSIX shell quoting: each single quote closes the quoted run, adds an escaped quote and
    // reopens it, so it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
}  // namespace

RunResult runBreakfit(const TempDir& dir, const std::vector<std::string>& args)
{
    std::string command = "cd " + quote(dir.path()) + " && " + quote(BREAKFIT_EXE);
    for (const auto& a : args) command += " " + quote(a);
    command += " > " + quote(dir.path() + "/../" + fs::path(dir.path()).filename().string() + ".stdout");
    const int status = std::system(command.c_str());
    RunResult r;
    // A process that did not exit normally, for example one killed by a signal, reports -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::string outPath = dir.path() + ".stdout";
    std::ifstream in(outPath, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    r.out = s.str();
    fs::remove(outPath);
    return r;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    // getline strips each newline, so a final newline adds no empty line but "a\n\nb" gives three
    // lines.
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string flatWeights(double probability, int width)
{
    // Uniform rows score exactly the gain (1), so s = 2 after blocks 0 and 1
    // and the calibration t = g0 gives m = probability everywhere.
    std::ostringstream w;
    w << "[parameters]\ncarry over,1\n";
    for (int block = 0; block < 2; ++block) {
        w << "[pssmblock" << block << "\n[pssmweights0,Y\n";
        for (int r = 0; r < width; ++r) w << "0.25,0.25,0.25,0.25,Y\n";
    }
    w << "[globals]\n" << probability << ",Y\n0,N\n0,N\n";
    return w.str();
}

}  // namespace bftest
