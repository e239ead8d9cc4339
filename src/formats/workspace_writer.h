#pragma once
// The workspace (.kvs) text a tool hands back for the workbench to merge:
// ini sections "item1", "item2", ... in the layout and with the line ends
// the workbench itself writes (plain items and genome databases).

#include <string>
#include <vector>

namespace korvan::formats {

struct GenomeDatabaseEntry {
  std::string name, species, assembly;
  std::string databaseFolder;  // absolute, with its trailing '/'
  bool isDefault = true;
};

// A tiling dataset of BAR files: per sample, one BAR per library (file
// names in BAR_FOLDER).
struct BarTilingSample {
  std::string alias;
  int group = 1;
  std::vector<std::string> barFiles;
};
struct BarTilingDatasetEntry {
  std::string name;
  std::string barFolder;  // with its trailing '/'
  int libraries = 1;
  int groups = 1;
  std::vector<BarTilingSample> samples;
};

class WorkspaceWriter {
 public:
  // TYPE is the item type in lower case ("cod", "bar", "txt", ...).
  void AddItem(const std::string& type, const std::string& name, const std::string& path);
  // A database whose sequence folder is the database folder and which has
  // no annotation, gene, coding-region, conservation or background sets.
  void AddGenomeDatabase(const GenomeDatabaseEntry& database);
  void AddBarTilingDataset(const BarTilingDatasetEntry& dataset);

  const std::string& text() const { return text_; }

 private:
  void Section(const std::string& type);
  void Key(const std::string& key, const std::string& value);

  std::string text_;
  int items_ = 0;
};

}  // namespace korvan::formats
