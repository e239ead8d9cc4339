/*
 * Exercises the workspace verbs of korvan-cli by calling Main in-process, with string streams in
 * place of the terminal. Covered are new, load, tree, sort, export, delete, set-default,
 * load-genome, merge and dataset, plus usage errors and --help. The Cli fixture moves into the
 * scratch folder before each test, and back into it after every call. That way relative paths
 * never depend on where an earlier call left the process. Status 0 means success, 1 a refused or
 * failed action and 2 a usage error; tests check it together with the exact printed text and the
 * saved workspace file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "cli_verbs.h"
#include "scratch_folder.h"

namespace korvan::cli {
namespace {

using testing::CurrentFolderGuard;
using testing::ReadFile;
using testing::ScratchFolder;

// What one call returned: Main's exit status and everything written to its output and error
// streams.
struct CliRun {
  int status;
  std::string out;
  std::string err;
};

class Cli : public ::testing::Test {
 protected:
  CurrentFolderGuard guard;
  ScratchFolder scratch;
  // Initialized from scratch, which is declared above and so is already built.
  std::string workspace = scratch.path() + "p.kvs";

  void SetUp() override { ASSERT_EQ(::chdir(scratch.path().c_str()), 0); }

  CliRun Call(std::vector<std::string> args) {
    // Main expects the program name first, as in argv.
    args.insert(args.begin(), "korvan-cli");
    std::ostringstream out, err;
    // Main writes to the two string streams rather than the real standard streams, so the test
    // reads exactly what it printed.
    const int status = Main(args, out, err);
    // Each call starts where a shell would, whatever the last one opened.
    EXPECT_EQ(::chdir(scratch.path().c_str()), 0);
    return {status, out.str(), err.str()};
  }
  CliRun Verb(std::vector<std::string> args) {
    // Puts the option pair at the front, ahead of any verb.
    args.insert(args.begin(), {"-w", workspace});
    return Call(std::move(args));
  }
};

TEST_F(Cli, LoadsFilesAndPrintsTheTreeAsTheExplorerShowsIt) {
  scratch.Write("a.cod", "x");
  scratch.Write("b.ini", "x");
  scratch.Folder("data");
  scratch.Write("data/c.fa", "x");
  EXPECT_EQ(Verb({"new"}).status, 0);
  EXPECT_EQ(Verb({"load", "COD", "a.cod"}).status, 0);
  EXPECT_EQ(Verb({"load", "browserini", "b.ini"}).status, 0);
  EXPECT_EQ(Verb({"load", "fasta", "data/c.fa"}).status, 0);
  // In this output the categories come in alphabetical order of their labels, empty ones included,
  // with items indented below; the browser session is marked default.
  const CliRun tree = Verb({"tree"});
  EXPECT_EQ(tree.status, 0);
  EXPECT_EQ(tree.out,
            "p.kvs\n"
            "  Browser Sessions\n"
            "    b.ini (default)\n"
            "  Genome Databases\n"
            "  Genomic Regions (BED, COD)\n"
            "    a.cod\n"
            "  Motifs (CONS, CONSL, MAT, MATL)\n"
            "  Others\n"
            "  Sequences (FASTA)\n"
            "    c.fa\n"
            "  Signals (BAR)\n"
            "  Tiling Array Datasets\n");
  EXPECT_NE(ReadFile(workspace).find("file_path=" + scratch.path() + "data/c.fa\n"),
            std::string::npos)
      << "relative files are stored as absolute paths";
}

TEST_F(Cli, MissingWorkspaceStartsANewProjectAndNewRefusesAnExistingFile) {
  scratch.Write("a.bed", "x");
  // No workspace file exists yet, so load creates one holding the item.
  EXPECT_EQ(Verb({"load", "bed", "a.bed"}).status, 0);
  EXPECT_NE(ReadFile(workspace).find("[item1]\ntype=bed\n"), std::string::npos);
  const CliRun again = Verb({"new"});
  // new then refuses, because the file now exists.
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("exists"), std::string::npos);
}

TEST_F(Cli, TheReplaceQuestionTakesTheAnswerOption) {
  scratch.Folder("x");
  scratch.Folder("y");
  scratch.Write("x/a.cod", "x");
  scratch.Write("y/a.cod", "y");
  // Both files are named a.cod but sit in different folders.
  Verb({"load", "cod", "x/a.cod"});
  const std::string question =
      "Item with the same name, but different direcory location already exists.  replace it?\n";
  const CliRun refused = Verb({"load", "cod", "y/a.cod"});
  EXPECT_EQ(refused.status, 1);
  // Without --answer the question is printed and taken as no.
  EXPECT_EQ(refused.err, question + "Error: cannot add new data item!\n");
  const CliRun replaced = Call({"--answer", "yes", "-w", workspace, "load", "cod", "y/a.cod"});
  EXPECT_EQ(replaced.status, 0);
  // With --answer yes the question is still printed, and the item is replaced by the file from y.
  EXPECT_EQ(replaced.err, question);
  EXPECT_NE(ReadFile(workspace).find("y/a.cod"), std::string::npos);
}

TEST_F(Cli, ItemVerbsFindItemsByCategoryAndName) {
  for (const char* name : {"b.cod", "B.cod", "a.cod"}) scratch.Write(name, "x");
  Verb({"load", "cod", "b.cod", "B.cod", "a.cod"});
  // B.cod ends up before a.cod, consistent with byte order, where uppercase letters precede
  // lowercase.
  EXPECT_EQ(Verb({"sort", "region"}).status, 0);
  EXPECT_LT(ReadFile(workspace).find("B.cod"), ReadFile(workspace).find("a.cod"));

  EXPECT_EQ(Verb({"export", "region/a.cod", "one.kvs"}).status, 0);
  // export writes just the one item as a workspace of its own.
  EXPECT_EQ(ReadFile(scratch.path() + "one.kvs"),
            "[item1]\ntype=cod\nitem_name=a.cod\nfile_path=" + scratch.path() + "a.cod\n");
  EXPECT_EQ(Verb({"delete", "region/a.cod"}).status, 0);
  EXPECT_EQ(ReadFile(workspace).find("a.cod"), std::string::npos);
  const CliRun missing = Verb({"delete", "region/a.cod"});
  EXPECT_EQ(missing.status, 1);
  // set-default refuses a region item.
  const CliRun wrongKind = Verb({"set-default", "region/b.cod"});
  EXPECT_EQ(wrongKind.status, 1);
}

TEST_F(Cli, GenomeDatabasesLoadAndBecomeDefault) {
  scratch.Folder("g");
  scratch.Write("g/hg.kvs", "[item1]\ntype=genomedatabase\nitem_name=hg\n");
  scratch.Write("g/mm.kvs", "[item1]\ntype=genomedatabase\nitem_name=mm\n");
  EXPECT_EQ(Verb({"load-genome", "g/hg.kvs"}).status, 0);
  EXPECT_EQ(Verb({"load-genome", "g/mm.kvs"}).status, 0);
  const std::string tree = Verb({"tree"}).out;
  // A genome's tree entry shows its annotation list beneath it.
  EXPECT_NE(tree.find("    hg\n      annotation\n"), std::string::npos) << tree;
  // The genome loaded last is the default until set-default moves it.
  EXPECT_NE(tree.find("    mm (default)\n"), std::string::npos) << tree;
  EXPECT_EQ(Verb({"set-default", "genome/hg"}).status, 0);
  EXPECT_NE(Verb({"tree"}).out.find("    hg (default)\n"), std::string::npos);

  scratch.Write("bad.kvs", "[item1]\ntype=genomedatabase\n");
  // A genome file without item_name fails with two error lines and status 1.
  const CliRun bad = Verb({"load-genome", "bad.kvs"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "Error: species/assembly not specified!\nError: cannot load specified file!\n");
}

TEST_F(Cli, MergeAddsAnotherWorkspacesItems) {
  // item2 has an empty type.
  scratch.Write("other.kvs", "[item1]\ntype=mat\nfile_path=/m/x.mat\n[item2]\ntype=\n");
  const CliRun merged = Verb({"merge", "other.kvs"});
  // The merge still succeeds: the bad item is reported, and the mat item is added.
  EXPECT_EQ(merged.status, 0);
  EXPECT_EQ(merged.err, "Error: unrecognized project file format! see -> item2!\n");
  EXPECT_NE(ReadFile(workspace).find("type=mat"), std::string::npos);
}

TEST_F(Cli, UsageErrorsExitWithTwo) {
  scratch.Write("a.cod", "x");
  // Each case gives status 2: no arguments, -w without a file, no workspace, no verb, an unknown
  // verb, a load with no file, a type load does not take, an unknown type, an unknown category for
  // delete or sort, a bad --answer and an unknown option.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"-w"},
      {"tree"},
      {"-w", "p.kvs"},
      {"-w", "p.kvs", "fly"},
      {"-w", "p.kvs", "load", "cod"},
      {"-w", "p.kvs", "load", "genomedatabase", "a.cod"},
      {"-w", "p.kvs", "load", "nonsense", "a.cod"},
      {"-w", "p.kvs", "delete", "nocategory"},
      {"-w", "p.kvs", "sort", "planets"},
      {"--answer", "maybe", "-w", "p.kvs", "tree"},
      {"--bogus"},
  };
  for (const auto& args : cases) {
    const CliRun run = Call(args);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(args);
    EXPECT_FALSE(run.err.empty());
  }
  const CliRun help = Call({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("korvan-cli [--install DIR]", 0), 0u);
}

TEST_F(Cli, MissingFilesAreRefusedBeforeAnythingChanges) {
  // A missing file gives status 1 and the error names the file.
  const CliRun run = Verb({"load", "cod", "nothere.cod"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("nothere.cod"), std::string::npos);
  EXPECT_EQ(Verb({"merge", "nothere.kvs"}).status, 1);
}

// Two BPMAP libraries (one spelled .BPMAP) and four CEL files, all empty,
// beside files of other kinds that must not be listed.
const std::string kTiling = std::string(KORVAN_TEST_DATA) + "/tiling/";

TEST_F(Cli, DatasetBuildsTheWizardsDatasetFromFoldersAndASampleTable) {
  // Arguments are the dataset name, the BPMAP folder, the CEL folder and the sample table.
  const CliRun run = Verb({"dataset", "chip", kTiling + "bpmap", kTiling + "cel",
                           kTiling + "samples.tsv"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string saved = ReadFile(workspace);
  // Folders are stored with a trailing slash, the libraries are numbered from 1, and the two
  // samples sit in separate groups.
  EXPECT_EQ(saved,
            "[item1]\ntype=affytilingexp\nitem_name=chip\nbpmap_folder=" + kTiling +
                "bpmap/\ncel_folder=" + kTiling +
                "cel/\nbpmap_num=2\nbpmap_file_1=chr1.bpmap\nbpmap_file_2=chr2.BPMAP\n"
                "sample_num=2\ngroup_num=2\n"
                "sample_alias_1=IP\nsample_group_1=1\ncel_file_1_1=ip_1.cel\ncel_file_1_2=ip_2.cel\n"
                "sample_alias_2=Input\nsample_group_2=2\ncel_file_2_1=input_1.CEL\n"
                "cel_file_2_2=input_2.cel\n");
}

TEST_F(Cli, ASecondDatasetOfTheSameNameIsRefusedAndTheFirstKept) {
  const std::vector<std::string> args = {"dataset", "chip", kTiling + "bpmap", kTiling + "cel",
                                         kTiling + "samples.tsv"};
  ASSERT_EQ(Verb(args).status, 0);
  const std::string first = ReadFile(workspace);
  // A second table under the same dataset name: the name clash is what gets refused.
  const std::string table = scratch.Write("one.tsv", "IP\t1\tip_1.cel\tip_2.cel\n");
  const CliRun again = Verb({"dataset", "chip", kTiling + "bpmap", kTiling + "cel", table});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "A dataset named chip already exists!\n");
  // The workspace is exactly what the first run saved.
  EXPECT_EQ(ReadFile(workspace), first);
}

// Libraries pair with CEL files by position, so their order is the wizard's
// list order: by name without regard to case.
TEST_F(Cli, DatasetLibrariesFollowTheListOrderWithoutRegardToCase) {
  const std::string bpmap = scratch.Folder("bpmap");
  const std::string cel = scratch.Folder("cel");
  for (const char* file : {"bpmap/A2.bpmap", "bpmap/a.bpmap", "bpmap/B.BPMAP", "cel/x.cel",
                           "cel/Y.cel", "cel/z.CEL"}) {
    scratch.Write(file, "");
  }
  const std::string table = scratch.Write("s.tsv", "S\t1\tx.cel\tY.cel\tz.CEL\n");
  const CliRun run =
      Verb({"dataset", "chip", bpmap, cel, table});
  ASSERT_EQ(run.status, 0) << run.err;
  // Ignoring case, a.bpmap comes before A2.bpmap because '.' sorts below '2', and B.BPMAP comes
  // last.
  EXPECT_NE(ReadFile(workspace).find("bpmap_num=3\nbpmap_file_1=a.bpmap\nbpmap_file_2=A2.bpmap\n"
                                     "bpmap_file_3=B.BPMAP\n"),
            std::string::npos)
      << ReadFile(workspace);
}

TEST_F(Cli, DatasetRefusesWhatTheWizardWouldRefuse) {
  struct Case {
    const char* name;
    const char* table;
    const char* error;
  };
  const Case cases[] = {
      {"chip", "IP\t1\tip_1.cel\tip_2.cel\nInput\t0\tinput_1.CEL\tinput_2.cel\n",
       "Sample Input has group id 0! Group ids start at 1.\n"},
      {"chip", "IP\t1\tip_1.cel\n", "Sample IP has fewer than 2 arrays!\n"},
      {"chip", "IP\t1\tip_1.cel\tip_2.cel\nInput\t3\tinput_1.CEL\tinput_2.cel\n",
       "Group 2 has no sample! Please respecify group ids so that group 1, 2, etc. each has at "
       "least one sample!\n"},
      {"../chip", "IP\t1\tip_1.cel\tip_2.cel\n",
       "Please specify a dataset name that can be used as a file name!\n"},
      {"chip", "IP\tone\tip_1.cel\tip_2.cel\n",
       "expected a sample name, a tab and an integer group id\n"},
      {"chip", "IP\t1\tip_1.cel\told.Cel\n", "no unused CEL file old.Cel in "},
      {"chip", "IP\t1\tip_1.cel\tip_2.cel\nInput\t1\tip_1.cel\tinput_2.cel\n",
       "no unused CEL file ip_1.cel in "},
      {"chip", "IP\t1\tip_1.cel\tip_2.cel\tinput_1.CEL\n", "more CEL files than the 2 BPMAP"},
  };
  // Each table overwrites the same file; the run must exit with 1, with the message found as a
  // substring since some end in a folder path, and no dataset saved.
  for (const auto& test : cases) {
    const std::string table = scratch.Write("samples.tsv", test.table);
    const CliRun run = Verb({"dataset", test.name, kTiling + "bpmap", kTiling + "cel", table});
    EXPECT_EQ(run.status, 1) << test.table;
    EXPECT_NE(run.err.find(test.error), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(workspace).find("affytilingexp"), std::string::npos) << test.table;
  }
  // A missing BPMAP folder is refused with status 1 as well.
  const CliRun missing = Verb({"dataset", "chip", "nothere", kTiling + "cel", "samples.tsv"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no such folder"), std::string::npos);
}

}  // namespace
}  // namespace korvan::cli
