#pragma once
// The workspace (.kvs) text a tool hands back for the workbench to merge:
// ini sections "item1", "item2", ... in the layout and with the line ends
// the workbench itself writes (plain items and genome databases).

#include <string>

namespace korvan::formats {

struct GenomeDatabaseEntry {
  std::string name, species, assembly;
  std::string databaseFolder;  // absolute, with its trailing '/'
  bool isDefault = true;
};

class WorkspaceWriter {
 public:
  // TYPE is the item type in lower case ("cod", "bar", "txt", ...).
  void AddItem(const std::string& type, const std::string& name, const std::string& path);
  // A database whose sequence folder is the database folder and which has
  // no annotation, gene, coding-region, conservation or background sets.
  void AddGenomeDatabase(const GenomeDatabaseEntry& database);

  const std::string& text() const { return text_; }

 private:
  void Section(const std::string& type);
  void Key(const std::string& key, const std::string& value);

  std::string text_;
  int items_ = 0;
};

}  // namespace korvan::formats
