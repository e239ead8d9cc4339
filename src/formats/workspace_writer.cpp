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
  Key("seq_path", "");
  Key("chrlist", "chrlist.txt");
  Key("chrlen", "chrlen.txt");
  Key("chrcod", "chrlist.cod");
  for (const char* list : {"annot", "genefile", "cds", "cs", "bg"}) {
    const std::string prefix = list;
    Key(prefix == "cds" ? "cds_Path" : prefix + "_path", "");
    Key(prefix + "_num", "0");
  }
}

}  // namespace korvan::formats
