/*
 * korvan-cli's entry point and its project verbs. Main parses the arguments, answers help, and
 * hands commands, help, tools, new, run, genome and batch to their own functions. It looks up
 * every other verb in the Verbs table, which gives the allowed argument counts, the first argument
 * that names a file, and whether the workspace is saved afterwards. The workspace and the file
 * arguments are made absolute before the workspace is opened, because opening it changes the
 * current folder. Exit statuses are 0 done, 1 failed and 2 usage, and a usage error never saves
 * the workspace.
 */
#include "cli_verbs.h"

#include <sys/stat.h>

#include <functional>
#include <map>
#include <ostream>

#include "cli_arguments.h"
#include "cli_platform.h"
#include "batch_verb.h"
#include "cli_project.h"
#include "command_verbs.h"
#include "dataset_verb.h"
#include "genome_background.h"
#include "genome_verb.h"
#include "json_output.h"
#include "install/installation_discovery.h"
#include "install/program_folder.h"
#include "ini/ini_document.h"
#include "paths/paths.h"
#include "project/project.h"
#include "project_tree.h"
#include "runner/current_folder.h"
#include "text/text.h"
#include "tools_verb.h"

namespace korvan::cli {

namespace {

// These match the statuses in command_verbs.cpp, so statuses from RunVerb pass through unchanged.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// The state one table verb works on. json stays false unless Main sets it from --json.
struct VerbContext {
  CKorvanProject& project;
  CliPlatform& platform;
  const std::vector<std::string>& args;
  std::ostream& out;
  std::ostream& err;
  bool json = false;

  int Fail(const std::string& text) const {
    err << "korvan-cli: " << text << '\n';
    return kFailed;
  }
  // Differs from Fail only in the status: 2 tells the callers to skip saving.
  int Usage(const std::string& text) const {
    err << "korvan-cli: " << text << '\n';
    return kUsageError;
  }
};

struct Verb {
  std::size_t minArgs;
  // minArgs and maxArgs bound the count inclusively. With firstPathArg set to SIZE_MAX the
  // resolving loop in Main never runs, so no argument is treated as a file.
  std::size_t maxArgs;        // SIZE_MAX for any number
  std::size_t firstPathArg;   // arguments from here on are files
  bool changesProject;
  std::function<int(VerbContext&)> run;
};

// Only regular files pass: a folder or a missing path gives false.
bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// "region/peaks.cod": the category's keyword, a slash, the item's name.
// Returns the exit status of a failed look-up, or kDone with the item set.
int FindItem(const VerbContext& context, const std::string& spec, CItem*& item) {
  // The split is at the first slash, so "region/a/b" names the item "a/b" in category "region".
  const auto slash = spec.find('/');
  if (slash == std::string::npos) return context.Usage("ITEM must be CATEGORY/NAME: " + spec);
  const int index = CategoryIndexOfKeyword(spec.substr(0, slash));
  // Bad syntax or an unknown category is a usage error (2), while an unknown item is a failure
  // (1). The first child with the name is taken.
  if (index < 0) return context.Usage("no category " + spec.substr(0, slash));
  const std::string name = spec.substr(slash + 1);
  for (const auto& child : context.project.categoryAt(index).children) {
    if (child->name == name) {
      item = child.get();
      return kDone;
    }
  }
  return context.Fail("no item " + spec);
}

int LoadVerb(VerbContext& context) {
  const std::string& typeName = context.args[0];
  const TypeCode type = TypeCodeOf(typeName);
  // Unknown names map to NA, so NA is accepted only when typed as such, in any case. Container
  // types are refused.
  if ((type == types::NA && ToUpper(typeName) != "NA") || IsContainerType(type)) {
    return context.Usage("not a file type: " + typeName);
  }
  std::vector<std::string> files(context.args.begin() + 1, context.args.end());
  // Every file is checked before any loading, so one missing file means nothing is loaded.
  for (const auto& file : files) {
    if (!FileExists(file)) return context.Fail("no such file: " + file);
  }
  const int before = context.platform.messageCount();
  // LoadFiles takes its file list from this queue on the platform. Success means it added no new
  // platform message.
  context.platform.fileAnswers.push_back(files);
  context.project.LoadFiles(type);
  return context.platform.messageCount() == before ? kDone : kFailed;
}

int LoadGenomeVerb(VerbContext& context) {
  if (!FileExists(context.args[0])) return context.Fail("no such file: " + context.args[0]);
  return context.project.LoadGenomeDatabaseFile(context.args[0]) ? kDone : kFailed;
}

int MergeVerb(VerbContext& context) {
  if (!FileExists(context.args[0])) return context.Fail("no such file: " + context.args[0]);
  context.project.MergeWorkspace(context.args[0]);
  return kDone;
}

int ExportVerb(VerbContext& context) {
  CItem* item = nullptr;
  if (const int status = FindItem(context, context.args[0], item); status != kDone) return status;
  return context.project.ExportItemTo(*item, context.args[1]) ? kDone : kFailed;
}

int DeleteVerb(VerbContext& context) {
  CItem* item = nullptr;
  if (const int status = FindItem(context, context.args[0], item); status != kDone) return status;
  return context.project.DeleteItem(item) ? kDone : kFailed;
}

int SortVerb(VerbContext& context) {
  const int index = CategoryIndexOfKeyword(context.args[0]);
  if (index < 0) return context.Usage("no category " + context.args[0]);
  context.project.SortCategory(context.project.categoryAt(index));
  return kDone;
}

int SetDefaultVerb(VerbContext& context) {
  CItem* item = nullptr;
  if (const int status = FindItem(context, context.args[0], item); status != kDone) return status;
  // Only genome databases and browser sessions can be made the default.
  if (item->type != types::GENOMEDATABASE && item->type != types::BROWSERINI) {
    return context.Fail(context.args[0] + " is neither a genome database nor a browser session");
  }
  context.project.SetAsDefault(item);
  return kDone;
}

int TreeVerb(VerbContext& context) {
  if (context.json) {
    context.out << JsonText(ProjectTreeJson(context.project));
    return kDone;
  }
  context.out << ProjectTreeText(context.project);
  return kDone;
}

const std::map<std::string, Verb>& Verbs() {
  constexpr std::size_t kAny = SIZE_MAX;
  // For example, "load" takes a type and at least one file, and only the files are resolved;
  // "export" keeps the item spec but resolves the destination. tree and export leave the workspace
  // unsaved.
  static const std::map<std::string, Verb> verbs = {
      {"tree", {0, 0, kAny, false, TreeVerb}},
      {"load", {2, kAny, 1, true, LoadVerb}},
      {"load-genome", {1, 1, 0, true, LoadGenomeVerb}},
      {"merge", {1, 1, 0, true, MergeVerb}},
      {"export", {2, 2, 1, false, ExportVerb}},
      {"delete", {1, 1, kAny, true, DeleteVerb}},
      {"sort", {1, 1, kAny, true, SortVerb}},
      {"set-default", {1, 1, kAny, true, SetDefaultVerb}},
      {"dataset", {4, 4, 1, true, [](VerbContext& context) {
         // Arguments from index 1 on are resolved: both folders and the table. The dataset name is
         // kept as given.
         return DatasetVerb(context.args, context.project, context.platform, context.err);
       }}},
  };
  return verbs;
}

// Refuses any existing path, file or folder, and saves a fresh empty project there.
int NewVerb(const std::string& workspace, CliPlatform& platform, std::ostream& err) {
  struct stat info {};
  if (::stat(workspace.c_str(), &info) == 0) {
    err << "korvan-cli: " << workspace << " exists already\n";
    return kFailed;
  }
  CKorvanProject project(platform);
  return project.SaveWorkspace(workspace) ? kDone : kFailed;
}

int RunCommandVerb(const CliArguments& args, const std::string& workspace, CliPlatform& platform,
                   std::ostream& out, std::ostream& err) {
  const auto installation = FindInstallation(args, platform);
  if (!installation) return kFailed;
  CKorvanProject project(platform);
  OpenOrStart(project, workspace);
  // The current item is chosen before the run. If the look-up fails, the function returns before
  // the runner is set and nothing is saved.
  if (args.currentItem) {
    CItem* current = nullptr;
    VerbContext lookup{project, platform, args.verbArguments, out, err};
    if (const int status = FindItem(lookup, *args.currentItem, current); status != kDone) {
      return status;
    }
    project.SetCurrentItem(current);
  }
  platform.setRunner(installation->runner);
  RunReport report;
  // With --json, the platform records into the report what the run opens and says.
  if (args.json) platform.reportTo(&report);
  // The snapshot is taken after the workspace is opened, so only the run's own additions are
  // reported.
  const auto before = ItemPaths(project);
  int status = RunVerb(args.verbArguments, project, *installation, platform, err,
                       args.json ? &report : nullptr);
  // Even a failed run (status 1) is saved; only usage errors skip saving. A failed save turns both
  // the status and the report into failures.
  if (status != kUsageError && !project.SaveWorkspace(workspace)) {
    status = kFailed;
    report.status = "failed";
  }
  // The report is printed after failures too, but never after a usage error.
  if (args.json && status != kUsageError) {
    report.outputs = OutputsSince(project, before);
    out << JsonText(RunReportJson(report));
  }
  return status;
}

}  // namespace

int Main(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  std::string error;
  const auto args = ParseArguments(argv, error);
  if (!args) {
    err << "korvan-cli: " << error << "\n" << kUsage;
    return kUsageError;
  }
  if (args->help) {
    out << kUsage;
    return kDone;
  }
  CliPlatform platform(out, err, args->answerYes);
  // These verbs need no workspace, so they return before it is resolved.
  if (args->verb == "commands") return CommandsVerb(out, args->json);
  if (args->verb == "help") return HelpVerb(args->verbArguments, out, err, args->json);
  if (args->verb == "tools") {
    if (!args->verbArguments.empty()) {
      err << "korvan-cli: tools takes no arguments\n";
      return kUsageError;
    }
    const auto installation = FindInstallation(*args, platform);
    if (!installation) return kFailed;
    return ToolsVerb(installation->toolFolder, installation->runner, out, args->json);
  }
  // Opening a workspace makes its folder current: resolve paths first.
  const std::string workspace = AbsoluteFromCurrentFolder(args->workspace);
  if (args->verb == "new") {
    if (!args->verbArguments.empty()) {
      err << "korvan-cli: new takes no arguments\n";
      return kUsageError;
    }
    return NewVerb(workspace, platform, err);
  }
  if (args->verb == "run") return RunCommandVerb(*args, workspace, platform, out, err);
  // add-background has its own argument shape, so it is routed before the other genome sub-verbs.
  if (args->verb == "genome" && !args->verbArguments.empty() && args->verbArguments[0] == kAddBackground) {
    return AddBackgroundVerb(*args, workspace, platform, err);
  }
  if (args->verb == "genome") return GenomeVerb(*args, workspace, platform, err);
  if (args->verb == "batch") {
    const auto installation = FindInstallation(*args, platform);
    if (!installation) return kFailed;
    return BatchVerb(*args, workspace, *installation, out, err);
  }
  const auto found = Verbs().find(args->verb);
  if (found == Verbs().end()) {
    err << "korvan-cli: unknown verb " << args->verb << "\n" << kUsage;
    return kUsageError;
  }
  const Verb& verb = found->second;
  std::vector<std::string> verbArgs = args->verbArguments;
  if (verbArgs.size() < verb.minArgs || verbArgs.size() > verb.maxArgs) {
    err << "korvan-cli: wrong number of arguments for " << args->verb << "\n" << kUsage;
    return kUsageError;
  }
  // Paths are resolved here, before OpenOrStart below changes the current folder.
  for (std::size_t i = verb.firstPathArg; i < verbArgs.size(); ++i) {
    verbArgs[i] = AbsoluteFromCurrentFolder(verbArgs[i]);
  }

  CKorvanProject project(platform);
  OpenOrStart(project, workspace);
  VerbContext context{project, platform, verbArgs, out, err, args->json};
  int status = verb.run(context);
  // A verb that failed with status 1 is still saved when it changes the project.
  if (verb.changesProject && status != kUsageError && !project.SaveWorkspace(workspace)) {
    status = kFailed;
  }
  return status;
}

}  // namespace korvan::cli
