/*
 * Builds workspace text in memory. Each Add call opens a new [itemN] section, with N counting from
 * 1 across all calls, and appends key=value lines to text_, which text() hands out whole.
 */
#include "formats/workspace_writer.h"

namespace korvan::formats {

void WorkspaceWriter::Section(const std::string& type) {
  text_ += "[item" + std::to_string(++items_) + "]\n";
  Key("type", type);
}

void WorkspaceWriter::Key(const std::string& key, const std::string& value) {
  text_ += key + "=" + value + "\n";
}

void WorkspaceWriter::AddItem(const std::string& type, const std::string& name, const std::string& path) {
  Section(type);
  Key("item_name", name);
  Key("file_path", path);
}

void WorkspaceWriter::AddGenomeDatabase(const GenomeDatabaseEntry& database) {
  Section("genomedatabase");
  Key("item_name", database.name);
  Key("setdefault", database.isDefault ? "1" : "0");
  Key("species", database.species);
  Key("assembly", database.assembly);
  Key("database_path", database.databaseFolder);
  // The sequence path is left empty, and the three index files are named as the sequence folder
  // writes them.
  Key("seq_path", "");
  Key("chrlist", "chrlist.txt");
  Key("chrlen", "chrlen.txt");
  Key("chrcod", "chrlist.cod");
  for (const char* list : {"annot", "genefile", "cds", "cs", "bg"}) {
    const std::string prefix = list;
    // Each listed set gets an empty path and a count of 0. Its path key is prefix_path (for
    // example annot_path), except for cds, whose key is cds_Path.
    Key(prefix == "cds" ? "cds_Path" : prefix + "_path", "");
    Key(prefix + "_num", "0");
  }
}

void WorkspaceWriter::AddBarTilingDataset(const BarTilingDatasetEntry& dataset) {
  Section("bartilingexp");
  Key("item_name", dataset.name);
  Key("bar_folder", dataset.barFolder);
  Key("lib_num", std::to_string(dataset.libraries));
  Key("sample_num", std::to_string(dataset.samples.size()));
  Key("group_num", std::to_string(dataset.groups));
  for (std::size_t k = 0; k < dataset.samples.size(); ++k) {
    const auto& sample = dataset.samples[k];
    const std::string number = std::to_string(k + 1);
    // Samples number from 1, and each BAR key carries both the sample and the library: the second
    // sample's first BAR is bar_file_2_1.
    Key("sample_alias_" + number, sample.alias);
    Key("sample_group_" + number, std::to_string(sample.group));
    for (std::size_t j = 0; j < sample.barFiles.size(); ++j) {
      Key("bar_file_" + number + "_" + std::to_string(j + 1), sample.barFiles[j]);
    }
  }
}

}  // namespace korvan::formats
