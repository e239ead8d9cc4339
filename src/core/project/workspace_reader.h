#pragma once
// Readers of the item sections of a workspace file. Each shows its own
// messages and returns nothing (or false) for a section it rejects.

#include <memory>
#include <string>

#include "ini/ini_document.h"
#include "project/items.h"

namespace korvan {

class Platform;

// The section to read, and its name as messages give it.
struct ItemSection {
  IniDocument::SectionRef keys;
  std::string name;
};

std::unique_ptr<CItem> ReadPlainItem(const ItemSection& section, Platform& platform);

// Reads into an existing database, so that a description file with several
// sections fills one item. The database folder comes from "database_path"
// unless the caller has set it and asks to keep it.
bool ReadGenomeDatabase(const ItemSection& section, CGenomeDatabaseItem& database,
                        bool keepDatabaseFolder, Platform& platform);

// A description file of its own: every "item" section into DATABASE,
// whose folder the caller has set (the file's folder). False, without a
// message of its own, when the file cannot be read or a section is refused.
bool ReadGenomeDescriptionFile(const std::string& path, CGenomeDatabaseItem& database, Platform& platform);

std::unique_ptr<CAffyTilingArrayExpItem> ReadAffyDataset(const ItemSection& section,
                                                         Platform& platform);
std::unique_ptr<CBARTilingArrayExpItem> ReadBarDataset(const ItemSection& section,
                                                       Platform& platform);

}  // namespace korvan
