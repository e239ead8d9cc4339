/*
 * Builds an Affymetrix tiling-array dataset from three arguments and a sample table, then adds it
 * to the project. DatasetBuilder has to run in order: libraries first, then arrays, then samples,
 * because samples match CEL files against the library count and the available list set by the
 * first two steps. The joins are checked before the pending dataset is added. Any failure prints a
 * message to err or through the platform and returns 1.
 */
#include "dataset_verb.h"

#include <sys/stat.h>

#include <algorithm>
#include <ostream>
#include <sstream>

#include "cli_platform.h"
#include "fileio/atomic_file.h"
#include "project/project.h"
#include "text/text.h"
#include "tiling/array_files.h"
#include "tiling/dataset_finish.h"
#include "tiling/dataset_project.h"

namespace korvan::cli {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Empty fields between consecutive tabs are kept, but a trailing tab adds no field: "a\t\tb" gives
// three fields, while "a\t" gives one.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

class DatasetBuilder {
 public:
  DatasetBuilder(PendingAffyDataset& dataset, std::ostream& err) : dataset_(dataset), err_(err) {}

  // Each BPMAP file is appended after the libraries already present, in the order BpmapFilesIn
  // returns them.
  bool Libraries(const std::string& folder) {
    if (!IsFolder(folder)) return Fail("no such folder: " + folder);
    dataset_.ChangeBpmapFolder(folder);
    for (const auto& file : BpmapFilesIn(folder))
      dataset_.InsertLibrary(dataset_.libraryCount(), file);
    return true;
  }

  bool Arrays(const std::string& folder) {
    if (!IsFolder(folder)) return Fail("no such folder: " + folder);
    dataset_.ChangeCelFolder(folder);
    // Replaces the list of unclaimed CEL files, each of which a sample may claim once.
    available_ = CelFilesIn(folder);
    return true;
  }

  // One sample per line, as "Create New Sample" and "Add >>" would make it.
  bool Samples(const std::string& table, const std::string& path) {
    std::istringstream lines(table);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      // Stripping the CR handles CRLF tables. Blank lines are skipped but still counted, so
      // messages give the file's real line numbers.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (Trim(line).empty()) continue;
      const std::string where = path + " line " + std::to_string(number) + ": ";
      const std::vector<std::string> fields = SplitTabs(line);
      // "s1\t2\ta.cel\tb.cel" gives name s1, group 2 and arrays a.cel and b.cel. A line with fewer
      // than two fields, or a group that is not a whole integer, fails. The name is not trimmed.
      const auto group = fields.size() < 2 ? std::nullopt : WholeInt(Trim(fields[1]));
      if (!group) return Fail(where + "expected a sample name, a tab and an integer group id");
      // The new sample's index is the current sample count.
      const int sample = dataset_.sampleCount();
      if (!dataset_.CreateSample(sample, fields[0], *group)) {
        return Fail(where + "no BPMAP file in " + dataset_.bpmapFolder + " to match arrays to");
      }
      const std::vector<std::string> arrays(fields.begin() + 2, fields.end());
      // Each CEL file is removed once it is claimed, so the same file named twice, on one line or
      // on two, fails the second time.
      for (const auto& array : arrays) {
        const auto found = std::find(available_.begin(), available_.end(), array);
        if (found == available_.end()) {
          return Fail(where + "no unused CEL file " + array + " in " + dataset_.celFolder);
        }
        available_.erase(found);
      }
      // A line with only a name and a group makes a sample with no arrays. An empty result from
      // FillEmptySlots is reported as more CEL files than libraries.
      if (!arrays.empty() && dataset_.FillEmptySlots(sample, arrays).empty()) {
        return Fail(where + "more CEL files than the " + std::to_string(dataset_.libraryCount()) +
                    " BPMAP libraries");
      }
    }
    return true;
  }

 private:
  bool Fail(const std::string& text) {
    err_ << "korvan-cli: " << text << '\n';
    return false;
  }

  PendingAffyDataset& dataset_;
  std::ostream& err_;
  std::vector<std::string> available_;  // CEL files not yet in a sample
};

}  // namespace

int DatasetVerb(const std::vector<std::string>& args, CKorvanProject& project,
                CliPlatform& platform, std::ostream& err) {
  // The arguments are the name, the BPMAP folder, the CEL folder and the table path.
  PendingAffyDataset dataset = NewPendingDataset(project);
  dataset.name = args[0];
  std::string table;
  // The table is read first, so an unreadable table fails before either folder is checked.
  if (!ReadWholeFile(args[3], table)) {
    err << "korvan-cli: cannot read " << args[3] << '\n';
    return kFailed;
  }
  DatasetBuilder builder(dataset, err);
  if (!builder.Libraries(args[1]) || !builder.Arrays(args[2]) || !builder.Samples(table, args[3])) {
    return kFailed;
  }
  if (const auto refused = CheckDatasetJoins(project, dataset)) {
    platform.message(*refused);
    return kFailed;
  }
  // Success also requires that adding the dataset raised no platform message.
  const int before = platform.messageCount();
  if (!AddPendingDataset(project, dataset)) return kFailed;
  return platform.messageCount() == before ? kDone : kFailed;
}

}  // namespace korvan::cli
