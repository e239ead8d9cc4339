#pragma once
// Completing a genome database from the files a user downloads from UCSC:
// the gene annotation (the table, its locus table and its browser gene
// file, genes.bed12) and conservation scores. The heavy work runs as
// korvan-tools (annot_import, cons_import) through the project's runner;
// then the entries are added to the database's description file, which is
// rewritten atomically, and to the project's genome database of the same
// folder, if it holds one. On any failure the description file is left as
// it was and the reason shown.

#include <string>
#include <utility>
#include <vector>

namespace korvan {

// The tools the steps run, each with the korvan-cli words that run it, for
// the tool folder check.
inline constexpr const char* kAnnotationImportTool = "annot_import";
inline constexpr const char* kConservationImportTool = "cons_import";
std::vector<std::pair<std::string, std::string>> GenomeCompletionTools();

class CGenomeDatabaseItem;
class CKorvanProject;

// The database's description file; a database read from a workspace that
// has none gets one written beside its folder's contents, named for it.
// Empty (with the reason shown) when it cannot be written.
std::string DescriptionFileOf(CKorvanProject& project, CGenomeDatabaseItem& database);

// TABLE_TYPE is "refGene" or "refFlat"; FILE plain or gzip.
bool AddGenomeAnnotation(CKorvanProject& project, const std::string& toolFolder, const std::string& description,
                         const std::string& tableType, const std::string& file);

// NAME names the conservation set (a folder of the database's conservation
// folder); FILES are wiggle or bedGraph files.
bool AddGenomeConservation(CKorvanProject& project, const std::string& toolFolder,
                           const std::string& description, const std::string& name,
                           const std::vector<std::string>& files);

}  // namespace korvan
