/*
 * Runs a plan file's command lines concurrently, each on its own copy of the workspace, and folds
 * their results back into one project in plan order. Batch::Run starts up to jobs lines through
 * Start, polls their futures, and hands a finished line to Join only once every earlier line has
 * been joined. Each line has a LinePlatform that buffers its output, complaints and log records,
 * plus its own settings copy in a BatchFolder scratch directory. Join writes the logs, copies the
 * settings back, adds new items to the main project and saves the workspace.
 */
#include "batch_verb.h"

#include <stdlib.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <ostream>
#include <sstream>
#include <utility>

#include "cli_arguments.h"
#include "cli_platform.h"
#include "cli_project.h"
#include "command_verbs.h"
#include "json_output.h"
#include "project/project.h"
#include "runner/command_line_split.h"
#include "runner/command_log.h"
#include "text/text.h"

namespace korvan::cli {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;
constexpr auto kFinishPoll = std::chrono::milliseconds(20);
// The status of a line whose command or values are not understood.
constexpr const char* kInvalidLine = "invalid";

// The streams a line writes to, made before the platform that uses them.
struct LineStreams {
  std::ostringstream out;
  std::ostringstream err;
};

// A line's own desktop: what it prints is kept for the thread that reports
// the lines in order, its capture file is its own, and its log records are
// held whole until that thread appends them.
class LinePlatform : private LineStreams, public CliPlatform, public RunRecords {
 public:
  LinePlatform(std::string capturePath, bool answerYes)
      : CliPlatform(LineStreams::out, LineStreams::err, answerYes),
        capturePath_(std::move(capturePath)) {}

  RunRecords* runRecords() override { return this; }
  // Every capture the line asks for goes to its one file in the batch folder, whatever name is
  // passed, so two lines never share a capture file.
  std::string CapturePath(const std::string&) override { return capturePath_; }
  // Records are only queued here; WriteLogs appends them later from the joining thread, and this
  // method itself always reports success.
  bool Append(const std::string& logPath, const std::string& text) override {
    records_.emplace_back(logPath, text);
    return true;
  }

  std::ostream& errStream() { return LineStreams::err; }
  std::string printed() const { return LineStreams::out.str(); }
  std::string complaints() const { return LineStreams::err.str(); }
  void WriteLogs() const {
    for (const auto& [path, text] : records_) AppendToLog(path, text);
  }

 private:
  std::string capturePath_;
  std::vector<std::pair<std::string, std::string>> records_;
};

// One line from its start to its joining.
struct LineRun {
  PlanLine line;
  std::unique_ptr<LinePlatform> platform;
  std::unique_ptr<CKorvanProject> project;
  ItemPathMap before;
  std::string settingsCopy;  // the project's settings file as the line sees it
  RunReport report;
  std::future<int> status;
  bool finished = false;
};

// A scratch folder for the lines' capture files and settings copies.
class BatchFolder {
 public:
  // Makes a unique directory under TMPDIR, or /tmp when that is unset or empty; if mkdtemp fails,
  // path_ stays empty and the stems in Start become bare relative names such as line-3.
  BatchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string path = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                       "/korvan-batch-XXXXXX";
    if (mkdtemp(path.data()) != nullptr) path_ = path + "/";
  }
  ~BatchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  BatchFolder(const BatchFolder&) = delete;
  BatchFolder& operator=(const BatchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Copies only when the source exists, replacing any target; filesystem errors are ignored.
void CopyFileIfThere(const std::string& from, const std::string& to) {
  std::error_code ignored;
  if (std::filesystem::exists(from, ignored)) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing,
                               ignored);
  }
}

struct BatchSettings {
  std::string plan;
  int jobs = 1;
};

// Every argument other than --jobs and its value counts as a plan, and exactly one must remain:
// {plan.txt, --jobs, 4} gives jobs 4, while a trailing --jobs with no value is counted as a second
// plan and refused.
std::optional<BatchSettings> ParseBatchArguments(const std::vector<std::string>& args,
                                                 std::ostream& err) {
  BatchSettings settings;
  std::vector<std::string> plans;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--jobs" && i + 1 < args.size()) {
      const std::string& text = args[++i];
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), settings.jobs);
      // The whole value must parse and be at least 1, so 4x and 0 are both refused.
      if (error != std::errc() || end != text.data() + text.size() || settings.jobs < 1) {
        err << "korvan-cli: --jobs takes a number from 1 on, got " << text << '\n';
        return std::nullopt;
      }
    } else {
      plans.push_back(args[i]);
    }
  }
  if (plans.size() != 1) {
    err << "korvan-cli: batch takes one PLAN file and optionally --jobs N\n";
    return std::nullopt;
  }
  settings.plan = plans.front();
  return settings;
}

class Batch {
 public:
  // The main project is opened once here; it receives each joined line's items and is saved after
  // each join.
  Batch(const CliArguments& args, const std::string& workspace, const Installation& installation,
        std::ostream& out, std::ostream& err)
      : args_(args), workspace_(workspace), installation_(installation), out_(out), err_(err),
        mainPlatform_(out, err, args.answerYes), project_(mainPlatform_) {
    mainPlatform_.setRunner(installation.runner);
    OpenOrStart(project_, workspace);
  }

  // Each pass starts lines while fewer than jobs are running, marks ready futures finished, then
  // joins the longest finished prefix. A finished line frees its slot at once, so later lines may
  // finish before a slow earlier one is joined. An empty plan returns kDone without starting
  // anything.
  int Run(const std::vector<PlanLine>& plan, int jobs) {
    std::vector<std::unique_ptr<LineRun>> runs;
    std::size_t joined = 0;
    int running = 0;
    bool allDone = true;
    while (joined < plan.size()) {
      while (runs.size() < plan.size() && running < jobs) {
        runs.push_back(Start(plan[runs.size()]));
        ++running;
      }
      // Lines end in any order; they join in plan order.
      for (auto& run : runs) {
        if (run && !run->finished &&
            run->status.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
          run->finished = true;
          --running;
        }
      }
      bool progressed = false;
      while (joined < runs.size() && runs[joined]->finished) {
        // Join is evaluated first, so one failed line never stops the later lines from being
        // joined; allDone only remembers that one failed.
        allDone = Join(*runs[joined]) && allDone;
        runs[joined].reset();
        ++joined;
        progressed = true;
      }
      if (!progressed) std::this_thread::sleep_for(kFinishPoll);
    }
    return allDone ? kDone : kFailed;
  }

 private:
  // Made here, run in a thread of its own on a copy of the project as it
  // is now: the line's thread writes nothing that another reads.
  std::unique_ptr<LineRun> Start(const PlanLine& line) {
    auto run = std::make_unique<LineRun>();
    run->line = line;
    const std::string stem = folder_.path() + "line-" + std::to_string(line.number);
    run->platform = std::make_unique<LinePlatform>(stem + ".out", args_.answerYes);
    run->platform->setRunner(installation_.runner);
    run->project = std::make_unique<CKorvanProject>(*run->platform);
    OpenOrStart(*run->project, workspace_);
    // With a bound settings file, the line is rebound to its own copy, line-N.dd, so concurrent
    // lines never write the same file; Join copies it back.
    if (run->project->settings().isBound()) {
      run->settingsCopy = stem + ".dd";
      CopyFileIfThere(run->project->settings().path(), run->settingsCopy);
      run->project->settings().Bind(run->settingsCopy);
    }
    // Snapshot of the item paths, from which JoinItems and OutputsSince find what the line added.
    run->before = ItemPaths(*run->project);
    if (args_.json) run->platform->reportTo(&run->report);
    // The LineRun lives on the heap, so this pointer stays valid while the runs vector grows,
    // until Join resets it after get().
    LineRun* raw = run.get();
    run->status = std::async(std::launch::async, [this, raw] {
      // A --current item that cannot be found makes the line invalid without running its command.
      if (args_.currentItem && !SetCurrent(*raw)) return kUsageError;
      return RunVerb(raw->line.words, *raw->project, installation_, *raw->platform,
                     raw->platform->errStream(), args_.json ? &raw->report : nullptr);
    });
    return run;
  }

  bool SetCurrent(LineRun& run) {
    const std::string& spec = *args_.currentItem;
    // The spec is keyword/name, e.g. region/peaks.cod: the keyword picks the category and the rest
    // must equal a child's name; a spec without a slash is never found.
    const auto slash = spec.find('/');
    const int index = slash == std::string::npos ? -1 : CategoryIndexOfKeyword(spec.substr(0, slash));
    if (index >= 0) {
      for (const auto& child : run.project->categoryAt(index).children) {
        if (child->name == spec.substr(slash + 1)) {
          run.project->SetCurrentItem(child.get());
          return true;
        }
      }
    }
    run.platform->errStream() << "korvan-cli: no item " << spec << '\n';
    return false;
  }

  // Its records, its messages, its items and its settings, in plan order.
  bool Join(LineRun& run) {
    int status = run.status.get();
    run.platform->WriteLogs();
    std::istringstream complaints(run.platform->complaints());
    for (std::string text; std::getline(complaints, text);) {
      err_ << "korvan-cli: line " << run.line.number << ": " << text << '\n';
    }
    // Settings are copied back for done and failed lines but not invalid ones; since joins run in
    // plan order, the last joined line's settings win.
    if (status != kUsageError && !run.settingsCopy.empty()) {
      CopyFileIfThere(run.settingsCopy, project_.settings().path());
    }
    if (status == kDone) {
      JoinItems(run);
      // Saving after each joined line keeps the workspace file current for lines that Start opens
      // afterwards.
      if (!project_.SaveWorkspace(workspace_)) {
        status = kFailed;
        run.report.status = "failed";
      }
    }
    const std::string command = run.line.words.front();
    // invalid for kUsageError, done for kDone, otherwise the report's status if the verb set one,
    // else failed.
    const std::string state = status == kUsageError ? kInvalidLine
                              : status == kDone      ? "done"
                                                     : (run.report.status.empty() ? "failed" : run.report.status);
    if (args_.json) {
      run.report.command = command;
      run.report.status = state;
      if (status == kDone) run.report.outputs = OutputsSince(*run.project, run.before);
      nlohmann::ordered_json document = {{"line", run.line.number}};
      document.update(RunReportJson(run.report));
      out_ << document.dump() << '\n';
    } else {
      // The line's buffered standard output, then its status row, e.g. 3<TAB>run<TAB>done.
      out_ << run.platform->printed() << run.line.number << '\t' << command << '\t' << state << '\n';
    }
    out_.flush();
    return status == kDone;
  }

  void JoinItems(const LineRun& run) {
    for (const auto& [index, item] : ItemsSince(*run.project, run.before)) {
      (void)index;
      // An item that is the line project's default browser session becomes the default in the main
      // project too.
      const int makeDefault = item == run.project->defaultBrowserSession() ? 1 : 0;
      project_.AddOutputItem(item->type, item->removable, makeDefault, item->name, item->filePath);
    }
  }

  const CliArguments& args_;
  std::string workspace_;
  const Installation& installation_;
  std::ostream& out_;
  std::ostream& err_;
  BatchFolder folder_;
  CliPlatform mainPlatform_;
  CKorvanProject project_;
};

}  // namespace

// number counts every physical line, skipped ones included, so "# note", "", "run a=1" gives one
// PlanLine numbered 3; trimming \r handles CRLF line ends.
std::vector<PlanLine> ReadPlan(const std::string& text) {
  std::vector<PlanLine> plan;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::string_view trimmed = Trim(line, " \t\r");
    if (trimmed.empty() || trimmed.front() == '#') continue;
    plan.push_back({number, SplitCommandLine(trimmed)});
  }
  return plan;
}

int BatchVerb(const CliArguments& args, const std::string& workspace,
              const Installation& installation, std::ostream& out, std::ostream& err) {
  const auto settings = ParseBatchArguments(args.verbArguments, err);
  if (!settings) return kUsageError;
  std::ifstream in(settings->plan, std::ios::binary);
  if (!in) {
    err << "korvan-cli: cannot read the plan " << settings->plan << '\n';
    return kFailed;
  }
  std::ostringstream text;
  text << in.rdbuf();
  Batch batch(args, workspace, installation, out, err);
  return batch.Run(ReadPlan(text.str()), settings->jobs);
}

}  // namespace korvan::cli
