/*
 * Adds a gene annotation table or a named conservation set to a genome database that is given by
 * its description file. Each step reads the description into a new database object and settles the
 * sub-list folder. It then creates the folders and builds a quoted command for the import tool in
 * the tool folder. The command goes to RunAndRecord with a callback that records the new entries
 * only after the tool succeeds. Both steps pass the annotation, gene-file and conservation lists,
 * so the project's database for the same folder takes them over. DescriptionFileOf gives a
 * database read without a description file one, so that it can then be passed to these steps.
 */
#include "project/genome_completion.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "fileio/atomic_file.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/genome_description_update.h"
#include "project/messages.h"
#include "project/project.h"
#include "project/workspace_reader.h"
#include "project/workspace_writer.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr const char* kUnknownTableType = "Error: the annotation table must be refGene or refFlat, not %s!";
constexpr const char* kBadSetName = "Error: %s cannot name a conservation set!";
constexpr const char* kCannotCreateFolder = "Error: cannot create the folder %s!";

constexpr const char* kAnnotationFolder = "annotation";
constexpr const char* kConservationFolder = "conservation";
constexpr const char* kDefaultGeneFile = "genes.bed12";

using SubList = CGenomeDatabaseItem::SubList;

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The sub-list's folder: its own once it has entries, else FOLDER in the database folder.
std::string ListFolder(CGenomeDatabaseItem& database, SubList which, const std::string& folder) {
  CItemVec& list = database.subList(which);
  // An empty list gets the standard folder, run through WithTrailingBackslash; for example,
  // database folder /data/hg18/ and "annotation" give /data/hg18/annotation/. A list that already
  // has entries keeps its stored folder.
  if (list.children.empty()) list.filePath = WithTrailingBackslash(database.databaseFolder + folder);
  return list.filePath;
}

// The entry of that name, added when missing; the first of its sub-list
// becomes the default.
void Record(CGenomeDatabaseItem& database, SubList which, TypeCode type, const std::string& name,
            const std::string& path) {
  CItemVec& list = database.subList(which);
  CItem* entry = nullptr;
  // The loop runs to the end, so with duplicate names the last match is used; an existing entry
  // keeps its path and only has its type reset.
  for (const auto& child : list.children) {
    if (child->name == name) entry = child.get();
  }
  if (entry == nullptr) entry = list.AppendNew(type, name, path);
  entry->type = type;
  // Only an empty default slot is filled, so Record never moves an existing default; the first
  // entry recorded into a list without one becomes it.
  if (database.DefaultSubItem(which) == nullptr) database.SetDefaultSubItem(which, entry);
}

bool CreateFolder(const std::string& folder, Platform& platform) {
  std::error_code error;
  // create_directories reports no error when the folder already exists, so a step can be re-run
  // over folders it made before.
  std::filesystem::create_directories(folder, error);
  if (error) platform.message(Sprintf(kCannotCreateFolder, folder.c_str()));
  return !error;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> GenomeCompletionTools() {
  return {{kAnnotationImportTool, "genome add-annotation"}, {kConservationImportTool, "genome add-conservation"}};
}

std::string DescriptionFileOf(CKorvanProject& project, CGenomeDatabaseItem& database) {
  // A database that already has a description file is returned as is, with nothing written.
  if (!database.filePath.empty()) return database.filePath;
  // For example, name hg18 in folder /data/hg18/ gives /data/hg18/hg18.kvs; a name that already
  // ends in .kvs is not extended.
  const std::string path = database.databaseFolder + (EndsWith(database.name, ".kvs") ? database.name : database.name + ".kvs");
  std::string text;
  // The database is written alone as section item1, the same layout that RunAndRecord later
  // rewrites.
  WriteItemSection(database, text, "item1");
  if (!WriteFileAtomically(path, text)) {
    project.platform().message(msg::kCannotOpenDestination);
    return {};
  }
  // The path is stored only after the write succeeds, and the project is marked modified because
  // the item now points to a new file.
  database.filePath = path;
  project.setModified();
  return path;
}

bool AddGenomeAnnotation(CKorvanProject& project, const std::string& toolFolder, const std::string& description,
                         const std::string& tableType, const std::string& file) {
  Platform& platform = project.platform();
  TypeCode type = types::NA;
  // Only these two exact, case-sensitive names are accepted; anything else leaves type NA and
  // stops before the description is read.
  if (tableType == "refGene") type = types::REFGENE;
  if (tableType == "refFlat") type = types::REFFLAT;
  if (type == types::NA) {
    platform.message(Sprintf(kUnknownTableType, tableType.c_str()));
    return false;
  }
  const auto database = ReadGenomeDescription(description, platform);
  if (!database) return false;
  const std::string folder = ListFolder(*database, CGenomeDatabaseItem::Annotation, kAnnotationFolder);
  // For example, refGene.txt.gz loses .gz to give table refGene.txt, stem refGene and locus
  // refGene.refLocus.txt; a name without .txt keeps its whole name as the stem.
  std::string table = FileNameOf(file);
  if (EndsWith(table, ".gz")) table.resize(table.size() - 3);
  const std::string stem = EndsWith(table, ".txt") ? table.substr(0, table.size() - 4) : table;
  const std::string locus = stem + ".refLocus.txt";
  // genes.bed12 follows the default annotation; others' gene files are named for them.
  const CItem* defaultTable = database->DefaultSubItem(CGenomeDatabaseItem::Annotation);
  // With no default yet, or when the default table is imported again, the gene file is plain
  // genes.bed12; adding refFlat.txt beside a default refGene.txt gives refFlat.genes.bed12.
  const bool isDefault = defaultTable == nullptr || defaultTable->name == table;
  const std::string geneFile = isDefault ? kDefaultGeneFile : stem + "." + kDefaultGeneFile;
  CItemVec& geneList = database->subList(CGenomeDatabaseItem::GeneFile);
  // Gene files go into the annotation folder unless the gene list already has entries and so a
  // folder of its own.
  if (geneList.children.empty()) geneList.filePath = folder;
  const std::string geneFolder = geneList.filePath;
  // Both folders must exist before the tool runs, since it writes the table, the locus table and
  // the gene file into them.
  if (!CreateFolder(folder, platform) || !CreateFolder(geneFolder, platform)) return false;

  const std::string command =
      Sprintf("\"%s%s\" -t %s -i %s -o %s -l %s -b %s", toolFolder.c_str(), kAnnotationImportTool, tableType.c_str(),
              QuotePath(file).c_str(), QuotePath(folder + table).c_str(), QuotePath(folder + locus).c_str(),
              QuotePath(geneFolder + geneFile).c_str());
  // The callback runs only when the tool exits with zero, so a failed import leaves the
  // description file as it was.
  return RunAndRecord(project, *database, command, [&] {
    Record(*database, CGenomeDatabaseItem::Annotation, type, table, folder + table);
    Record(*database, CGenomeDatabaseItem::Annotation, types::REFLOCUS, locus, folder + locus);
    Record(*database, CGenomeDatabaseItem::GeneFile, types::GENEFILE, geneFile, geneFolder + geneFile);
  }, {CGenomeDatabaseItem::Annotation, CGenomeDatabaseItem::GeneFile, CGenomeDatabaseItem::Conservation});
}

bool AddGenomeConservation(CKorvanProject& project, const std::string& toolFolder,
                           const std::string& description, const std::string& name,
                           const std::vector<std::string>& files) {
  Platform& platform = project.platform();
  // Rejects names that would not stay exactly one folder below the conservation folder: empty, the
  // two dot entries, or any name containing the native separator.
  if (name.empty() || name == "." || name == ".." || name.find(kNativeSeparator) != std::string::npos) {
    platform.message(Sprintf(kBadSetName, name.c_str()));
    return false;
  }
  const auto database = ReadGenomeDescription(description, platform);
  if (!database) return false;
  // For example, conservation folder /data/hg18/conservation/ and name set1 give
  // /data/hg18/conservation/set1/.
  const std::string folder =
      ListFolder(*database, CGenomeDatabaseItem::Conservation, kConservationFolder) + name + kNativeSeparator;
  if (!CreateFolder(folder, platform)) return false;
  // The tool gets the sequence list's folder with -d; each input file is then appended as its own
  // -i option, in the order given.
  std::string command = Sprintf("\"%s%s\" -d %s -o %s", toolFolder.c_str(), kConservationImportTool,
                                QuotePath(database->subList(CGenomeDatabaseItem::Sequence).filePath).c_str(),
                                QuotePath(folder).c_str());
  for (const auto& file : files) command += " -i " + QuotePath(file);
  return RunAndRecord(project, *database, command, [&] {
    // The set is recorded as one entry whose path is its folder, not a file.
    Record(*database, CGenomeDatabaseItem::Conservation, types::GENOMECONS, name, folder);
  }, {CGenomeDatabaseItem::Annotation, CGenomeDatabaseItem::GeneFile, CGenomeDatabaseItem::Conservation});
}

}  // namespace korvan
