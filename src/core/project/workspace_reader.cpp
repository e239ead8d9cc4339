/*
 * Turns ini sections of a workspace or genome description file into project items that are not yet
 * in the project: plain file items, genome databases with their sequence list, four table-driven
 * sub-lists and Markov backgrounds, and Affymetrix and BAR tiling array datasets with one group
 * per sample. Each reader checks the section's type key first and reports a problem through the
 * platform's message, returning null or false so that the caller skips the section. Numbered keys
 * start at 1 and are built by Key().
 */
#include "project/workspace_reader.h"

#include <algorithm>

#include "ini/ini_document.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/messages.h"
#include "text/text.h"

namespace korvan {

namespace {

class SectionReader {
 public:
  explicit SectionReader(const ItemSection& section) : section_(section.keys) {}

  std::string Text(const std::string& key, std::string_view fallback = {}) const {
    return section_.Get(key, fallback);
  }
  // Missing or empty reads as the fallback.
  std::int32_t Int(const std::string& key, std::int32_t fallback = 0) const {
    const std::string value = Text(key);
    // Any non-empty value goes through ToInt, so the fallback replaces only missing or empty
    // values, not text that fails to parse.
    return value.empty() ? fallback : ToInt(value);
  }
  // A count of entries; never more than the section has keys, so a corrupt
  // count cannot make thousands of millions of empty entries.
  std::int32_t Count(const std::string& key) const {
    // Example: a section with 12 keys and a stored count of 5000 gives 12; a negative count gives
    // 0.
    const auto keys = static_cast<std::int64_t>(section_.KeyCount());
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(Int(key), 0, keys));
  }
 private:
  IniDocument::SectionRef section_;
};

std::string Key(const char* format, int i) { return Sprintf(format, i); }
std::string Key(const char* format, int k, int j) { return Sprintf(format, k, j); }

// One sub-list of a genome database: its folder key, count key and the keys
// of each entry.
struct GenomeListKeys {
  CGenomeDatabaseItem::SubList list;
  const char* folderKey;
  const char* countKey;
  const char* flagKey;
  const char* nameKey;
  TypeCode type;
  bool folderEntries;
};

// Drives ReadGenomeList for the four sub-lists that share one key layout. folderEntries marks
// lists whose entries are folders, and the Annotation row's type is replaced for each entry by
// annot_type_%d.
constexpr GenomeListKeys kGenomeLists[] = {
    {CGenomeDatabaseItem::Annotation, "annot_path", "annot_num", "annot_setdefault_%d",
     "annot_file_%d", types::NA, false},
    {CGenomeDatabaseItem::GeneFile, "genefile_path", "genefile_num", "genefile_setdefault_%d",
     "genefile_file_%d", types::GENEFILE, false},
    {CGenomeDatabaseItem::CodingRegion, "cds_path", "cds_num", "cds_setdefault_%d",
     "cds_folder_%d", types::GENOMECDS, true},
    {CGenomeDatabaseItem::Conservation, "cs_path", "cs_num", "cs_setdefault_%d", "cs_folder_%d",
     types::GENOMECONS, true},
};

// Case-insensitive; any other value, empty included, gives NA.
TypeCode AnnotationTypeOf(const std::string& value) {
  const std::string upper = ToUpper(value);
  if (upper == "REFGENE") return types::REFGENE;
  if (upper == "REFFLAT") return types::REFFLAT;
  if (upper == "REFLOCUS") return types::REFLOCUS;
  return types::NA;
}

void ReadGenomeList(const SectionReader& in, CGenomeDatabaseItem& database,
                    const GenomeListKeys& keys) {
  CItemVec& list = database.subList(keys.list);
  // The list's folder is the database folder joined with the list's path key, and each entry's
  // path is that folder plus the entry's name.
  const std::string folder = FolderPathOrDot(database.databaseFolder + in.Text(keys.folderKey));
  list.filePath = folder;
  const int count = in.Count(keys.countKey);
  for (int i = 1; i <= count; ++i) {
    const int flag = in.Int(Key(keys.flagKey, i));
    const std::string name = in.Text(Key(keys.nameKey, i));
    const TypeCode type = keys.list == CGenomeDatabaseItem::Annotation
                              ? AnnotationTypeOf(in.Text(Key("annot_type_%d", i)))
                              : keys.type;
    CItem* entry =
        list.AppendNew(type, name, keys.folderEntries ? FolderPathOrDot(folder + name) : folder + name);
    entry->defaultFlag = flag;
    // The flag is stored on every entry, but only a flag of exactly 1 is offered as the sub-list
    // default.
    if (flag == 1) database.SetDefaultSubItem(keys.list, entry);
  }
}

void ReadMarkovBackgrounds(const SectionReader& in, CGenomeDatabaseItem& database) {
  CItemVec& list = database.subList(CGenomeDatabaseItem::MarkovBackground);
  const std::string folder = FolderPathOrDot(database.databaseFolder + in.Text("bg_path"));
  list.filePath = folder;
  const int count = in.Count("bg_num");
  for (int i = 1; i <= count; ++i) {
    const int flag = in.Int(Key("bg_setdefault_%d", i));
    // The s, w and o values go straight to the constructor, each 0 when missing.
    auto background = std::make_unique<CGenomeMarkovBGItem>(
        in.Int(Key("bg_s_%d", i)), in.Int(Key("bg_w_%d", i)), in.Int(Key("bg_o_%d", i)));
    background->filePath = FolderPathOrDot(folder + in.Text(Key("bg_folder_%d", i)));
    background->defaultFlag = flag;
    CItem* entry = list.Append(std::move(background));
    if (flag == 1) database.SetDefaultSubItem(CGenomeDatabaseItem::MarkovBackground, entry);
  }
}

void ReadSequenceList(const SectionReader& in, CGenomeDatabaseItem& database) {
  CItemVec& list = database.subList(CGenomeDatabaseItem::Sequence);
  const std::string folder = FolderPathOrDot(database.databaseFolder + in.Text("seq_path"));
  list.filePath = folder;
  // When the keys are missing these names are used, so the sequence list always gets these three
  // entries in this order.
  const std::string chrlist = in.Text("chrlist", "chrlist.txt");
  const std::string chrlen = in.Text("chrlen", "chrlen.txt");
  const std::string chrcod = in.Text("chrcod", "chrlist.cod");
  list.AppendNew(types::TXT, chrlist, folder + chrlist);
  list.AppendNew(types::TXT, chrlen, folder + chrlen);
  list.AppendNew(types::COD, chrcod, folder + chrcod);
}

void ShowSectionMessage(Platform& platform, const char* format, const std::string& section) {
  platform.message(Sprintf(format, section.c_str()));
}

}  // namespace

// Needs a type and a file_path; a missing item_name falls back to the path's file name. The type
// text is not checked against known codes here.
std::unique_ptr<CItem> ReadPlainItem(const ItemSection& source, Platform& platform) {
  const SectionReader in(source);
  const std::string& section = source.name;
  const std::string type = in.Text("type");
  if (type.empty()) {
    ShowSectionMessage(platform, msg::kTypeNotSpecified, section);
    return nullptr;
  }
  auto item = std::make_unique<CItem>(TypeCodeOf(type), std::string());
  item->defaultFlag = in.Int("setdefault");
  const std::string path = in.Text("file_path");
  if (path.empty()) {
    ShowSectionMessage(platform, "Error: item file path not specified in %s!\n", section);
    return nullptr;
  }
  item->filePath = path;
  const std::string name = in.Text("item_name");
  item->name = name.empty() ? FileNameOf(path) : name;
  item->removable = 1;
  return item;
}

// With keepDatabaseFolder true the caller's databaseFolder stays; otherwise database_path from the
// section replaces it. Every call appends to the sub-lists rather than replacing them.
bool ReadGenomeDatabase(const ItemSection& source, CGenomeDatabaseItem& database,
                        bool keepDatabaseFolder, Platform& platform) {
  const SectionReader in(source);
  const std::string& section = source.name;
  if (TypeCodeOf(in.Text("type")) != types::GENOMEDATABASE) {
    ShowSectionMessage(platform, msg::kTypeNotSpecified, section);
    return false;
  }
  database.name = in.Text("item_name");
  database.defaultFlag = in.Int("setdefault");
  database.species = in.Text("species");
  database.assembly = in.Text("assembly");
  if (database.name.empty() && database.species.empty() && database.assembly.empty()) {
    platform.message("Error: species/assembly not specified!");
    return false;
  }
  // Example: species 'sp' and assembly 'asm' with no item_name give the name 'sp_asm'.
  if (database.name.empty()) database.name = database.species + "_" + database.assembly;
  if (!keepDatabaseFolder) database.databaseFolder = FolderPathOrDot(in.Text("database_path"));

  // The sub-list readers resolve their paths against databaseFolder, so it must be settled before
  // this point.
  ReadSequenceList(in, database);
  for (const auto& keys : kGenomeLists) ReadGenomeList(in, database, keys);
  ReadMarkovBackgrounds(in, database);
  return true;
}

// Reads every keyed 'item' section into the same database and stops at the first failure. A
// loadable file without such a section returns true and leaves the database as the caller built
// it.
bool ReadGenomeDescriptionFile(const std::string& path, CGenomeDatabaseItem& database, Platform& platform) {
  const auto ini = IniDocument::Load(path);
  if (!ini) return false;
  for (const auto& ref : ini->Sections()) {
    const ItemSection item{ref, ToLower(ref.name())};
    if (!ref.HasKeys() || !StartsWith(item.name, "item")) continue;
    if (!ReadGenomeDatabase(item, database, true, platform)) return false;
  }
  return true;
}

// Builds one bpmap entry per library and one CEL group per sample, each group with one CEL per
// library; any missing file key drops the whole dataset. Example: bpmap_num 2 and sample_num 3
// give 2 bpmap entries, 3 groups of 2 CELs and arrayCount 6.
std::unique_ptr<CAffyTilingArrayExpItem> ReadAffyDataset(const ItemSection& source,
                                                         Platform& platform) {
  const SectionReader in(source);
  const std::string& section = source.name;
  if (TypeCodeOf(in.Text("type")) != types::AFFYTILINGEXP) {
    ShowSectionMessage(platform, msg::kTypeNotSpecified, section);
    return nullptr;
  }
  auto dataset = std::make_unique<CAffyTilingArrayExpItem>(in.Text("item_name"));
  if (dataset->name.empty()) {
    ShowSectionMessage(platform, "Error: cannot load %s since item name is not specified!", section);
    return nullptr;
  }
  dataset->bpmapFolder = FolderPathOrDot(in.Text("bpmap_folder"));
  dataset->celFolder = FolderPathOrDot(in.Text("cel_folder"));
  const char* kEmpty = "Error: %s contains an empty affymetrix tiling array data set!";
  // Returns nullptr so that a loop can write return missing(key) in a function returning a
  // unique_ptr.
  const auto missing = [&](const std::string& key) {
    platform.message(Sprintf(msg::kDoesNotContain, section.c_str(), key.c_str()));
    return nullptr;
  };

  // Read with Int rather than Count; any value below 1 rejects the dataset.
  const int libraries = in.Int("bpmap_num");
  if (libraries < 1) {
    ShowSectionMessage(platform, kEmpty, section);
    return nullptr;
  }
  for (int i = 1; i <= libraries; ++i) {
    const std::string key = Key("bpmap_file_%d", i);
    const std::string file = in.Text(key);
    if (file.empty()) return missing(key);
    // index holds the 1-based library number; the CEL entries below get the same numbering.
    dataset->bpmapList().AppendNew(types::BPMAP, file, dataset->bpmapFolder + file)->index = i;
  }
  const int samples = in.Int("sample_num");
  if (samples < 1) {
    ShowSectionMessage(platform, kEmpty, section);
    return nullptr;
  }
  // Missing, zero or negative group counts become 1.
  dataset->groupCount = std::max(1, in.Int("group_num", 1));
  for (int k = 1; k <= samples; ++k) {
    const std::string alias = in.Text(Key("sample_alias_%d", k));
    // An unnamed sample becomes S1, S2 and so on by its position.
    auto* group = dataset->celList().Append(
        std::make_unique<CItemVec>(types::CELVEC, alias.empty() ? Key("S%d", k) : alias));
    // The sample's group number, 1 when missing.
    group->index = in.Int(Key("sample_group_%d", k), 1);
    for (int j = 1; j <= libraries; ++j) {
      const std::string key = Key("cel_file_%d_%d", k, j);
      const std::string file = in.Text(key);
      if (file.empty()) return missing(key);
      group->AppendNew(types::CEL, file, dataset->celFolder + file)->index = j;
    }
  }
  dataset->libraryCount = libraries;
  dataset->sampleCount = samples;
  // The counts are set only after every file key has been found.
  dataset->arrayCount = libraries * samples;
  return dataset;
}

// Same layout as the Affymetrix reader without a library list: BAR files sit directly in
// per-sample groups under barFolder, and both lib_num and sample_num must be at least 1 before any
// file is read.
std::unique_ptr<CBARTilingArrayExpItem> ReadBarDataset(const ItemSection& source,
                                                       Platform& platform) {
  const SectionReader in(source);
  const std::string& section = source.name;
  if (TypeCodeOf(in.Text("type")) != types::BARTILINGEXP) {
    ShowSectionMessage(platform, msg::kTypeNotSpecified, section);
    return nullptr;
  }
  auto dataset = std::make_unique<CBARTilingArrayExpItem>(in.Text("item_name"));
  if (dataset->name.empty()) {
    ShowSectionMessage(platform, "Error: cannot load %s since item name is not specified!", section);
    return nullptr;
  }
  dataset->barFolder = FolderPathOrDot(in.Text("bar_folder"));
  const int libraries = in.Int("lib_num");
  const int samples = in.Int("sample_num");
  if (libraries < 1 || samples < 1) {
    ShowSectionMessage(platform, "Error: %s contains an empty BAR tiling array data set!", section);
    return nullptr;
  }
  dataset->groupCount = std::max(1, in.Int("group_num", 1));
  for (int k = 1; k <= samples; ++k) {
    const std::string alias = in.Text(Key("sample_alias_%d", k));
    auto* group = dataset->barList().Append(
        std::make_unique<CItemVec>(types::BARVEC, alias.empty() ? Key("S%d", k) : alias));
    group->index = in.Int(Key("sample_group_%d", k), 1);
    for (int j = 1; j <= libraries; ++j) {
      const std::string key = Key("bar_file_%d_%d", k, j);
      const std::string file = in.Text(key);
      if (file.empty()) {
        platform.message(Sprintf(msg::kDoesNotContain, section.c_str(), key.c_str()));
        return nullptr;
      }
      // index holds the 1-based library number within the sample.
      group->AppendNew(types::BAR, file, dataset->barFolder + file)->index = j;
    }
  }
  dataset->libraryCount = libraries;
  dataset->sampleCount = samples;
  dataset->arrayCount = libraries * samples;
  return dataset;
}

}  // namespace korvan
