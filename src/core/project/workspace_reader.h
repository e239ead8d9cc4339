#pragma once
// Readers of the item sections of a workspace file. Each shows its own
// messages and returns nothing (or false) for a section it rejects.

#include <memory>
#include <string>

#include "project/items.h"

namespace korvan {

class IniDocument;
class Platform;

std::unique_ptr<CItem> ReadPlainItem(const IniDocument& ini, const std::string& section,
                                     Platform& platform);

// Reads into an existing database, so that a description file with several
// sections fills one item. The database folder comes from "database_path"
// unless the caller has set it and asks to keep it.
bool ReadGenomeDatabase(const IniDocument& ini, const std::string& section,
                        CGenomeDatabaseItem& database, bool keepDatabaseFolder,
                        Platform& platform);

std::unique_ptr<CAffyTilingArrayExpItem> ReadAffyDataset(const IniDocument& ini,
                                                         const std::string& section,
                                                         Platform& platform);
std::unique_ptr<CBARTilingArrayExpItem> ReadBarDataset(const IniDocument& ini,
                                                       const std::string& section,
                                                       Platform& platform);

}  // namespace korvan
