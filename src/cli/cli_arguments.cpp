/*
 * Parses the korvan-cli command line into CliArguments and holds the usage text. Global options
 * come first, and the first word not starting with '-' is the verb; every word after it is left
 * for the verb, except that the verbs in kJsonVerbs also accept --json there. On a usage error
 * nothing is returned and error holds a one-line reason.
 */
#include "cli_arguments.h"

#include <algorithm>
#include <set>

namespace korvan::cli {

namespace {
// Verbs whose own arguments are stripped of --json, which then turns JSON output on.
const std::set<std::string> kJsonVerbs = {"commands", "help", "tree", "tools", "run", "batch"};
}  // namespace

// Usage text listing the options, verbs, item syntax and exit statuses.
const char* const kUsage =
    "korvan-cli [--install DIR] [--answer yes|no] [--current ITEM] [--json] -w WORKSPACE VERB [ARGS...]\n"
    "  new                   create an empty workspace file at WORKSPACE (refused when the file exists)\n"
    "  tree                  print the project tree\n"
    "  load TYPE FILE...     load files as items of TYPE (a type name in any case: cod, bed, fasta, mat, matl, cons, consl, bar, browserini, txt, or na for an untyped file)\n"
    "  load-genome FILE      load a genome database description file\n"
    "  merge FILE            merge a workspace file into the project\n"
    "  export ITEM FILE      write one item as a one-item workspace file\n"
    "  delete ITEM           delete an item\n"
    "  sort CATEGORY         sort a category, named by its section keyword (region, motif, ...)\n"
    "  set-default ITEM      make a genome database or a browser session the default\n"
    "  dataset NAME BPMAP_FOLDER CEL_FOLDER SAMPLES.tsv\n"
    "                        add an Affymetrix tiling-array dataset: the folder's BPMAP files in\n"
    "                        name order; per line of SAMPLES.tsv a sample name, its group id and\n"
    "                        its CEL files in library order, tab-separated\n"
    "  run COMMAND [KEY=VALUE...]\n"
    "                        run an analysis command as its dialog would, with these values\n"
    "  batch PLAN [--jobs N] run PLAN's lines (COMMAND KEY=VALUE...) as run does, up to N at once;\n"
    "                        outputs join in plan order, one status a line\n"
    "  genome add-annotation DATABASE.kvs refGene|refFlat FILE\n"
    "                        add a UCSC gene table (plain or gzip) to a genome database: the table,\n"
    "                        its locus table and its browser gene file (genes.bed12)\n"
    "  genome add-conservation DATABASE.kvs NAME FILE...\n"
    "                        add conservation scores (wiggle or bedGraph, 0 to 1) as the set NAME\n"
    "  genome add-background DATABASE.kvs --order K --step S --window W\n"
    "                        build the genome's local Markov background (order K, a window of W bases\n"
    "                        every S bases) from its sequence folder and add it to the database\n"
    "korvan-cli commands     list the analysis commands: id, name, dialog caption\n"
    "korvan-cli help COMMAND list a command's fields: key, kind, default, choices\n"
    "korvan-cli [--install DIR] tools\n"
    "                        list the analysis tools: tool, found / missing / not executable, the\n"
    "                        commands that run it (exit status 1 when one is not found)\n"
    "korvan-cli --help       usage\n"
    "--json with commands, help, tree, tools or run answers with one JSON document (batch: one a line).\n"
    "\n"
    "ITEM is a category's section keyword, a slash and the item's name: region/peaks.cod.\n"
    "A source field takes @NAME for a project item or a path; a genome field a database name.\n"
    "Exit status: 0 done; 1 refused or failed; 2 usage error.\n";

std::optional<CliArguments> ParseArguments(const std::vector<std::string>& argv,
                                           std::string& error) {
  CliArguments args;
  // argv[0] is the program name and is skipped.
  std::size_t i = 1;
  // Moves the shared index onto the option's value, so the loop resumes after it; a missing value
  // sets error and returns null.
  const auto value = [&](const std::string& option) -> const std::string* {
    if (i + 1 >= argv.size()) {
      error = option + " needs a value";
      return nullptr;
    }
    return &argv[++i];
  };
  for (; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    // Help ends parsing at once, so --help needs neither a verb nor a workspace, and later
    // arguments are ignored.
    if (arg == "--help" || arg == "-h") {
      args.help = true;
      return args;
    }
    if (arg == "--install") {
      const auto* folder = value(arg);
      if (folder == nullptr) return std::nullopt;
      args.installFolder = *folder;
    } else if (arg == "--answer") {
      const auto* answer = value(arg);
      if (answer == nullptr) return std::nullopt;
      if (*answer != "yes" && *answer != "no") {
        error = "--answer takes yes or no";
        return std::nullopt;
      }
      // Options may repeat; the last value wins.
      args.answerYes = *answer == "yes";
    } else if (arg == "--json") {
      args.json = true;
    } else if (arg == "--current") {
      const auto* item = value(arg);
      if (item == nullptr) return std::nullopt;
      args.currentItem = *item;
    } else if (arg == "-w" || arg == "--workspace") {
      const auto* workspace = value(arg);
      if (workspace == nullptr) return std::nullopt;
      args.workspace = *workspace;
    } else if (!arg.empty() && arg[0] == '-') {
      error = "unknown option " + arg;
      return std::nullopt;
    } else {
      // Everything after the verb belongs to it, even option-like words: batch plan -w x leaves -w
      // and x in verbArguments.
      args.verb = arg;
      args.verbArguments.assign(argv.begin() + static_cast<std::ptrdiff_t>(i) + 1, argv.end());
      break;
    }
  }
  // An empty argument is taken as the verb and so also ends here.
  if (args.verb.empty()) {
    error = "no verb given";
    return std::nullopt;
  }
  // The verbs that answer in JSON take the option after their name too.
  if (kJsonVerbs.count(args.verb) != 0) {
    auto& verbArgs = args.verbArguments;
    // Every copy is removed: batch plan --json --jobs 2 leaves plan, --jobs, 2 with json on. Other
    // verbs keep --json as an ordinary argument.
    const auto json = std::remove(verbArgs.begin(), verbArgs.end(), std::string("--json"));
    args.json = args.json || json != verbArgs.end();
    verbArgs.erase(json, verbArgs.end());
  }
  // Listing and describing commands and tools needs no project.
  if (args.workspace.empty() && args.verb != "commands" && args.verb != "help" &&
      args.verb != "tools") {
    error = "no workspace given (-w WORKSPACE)";
    return std::nullopt;
  }
  return args;
}

}  // namespace korvan::cli
