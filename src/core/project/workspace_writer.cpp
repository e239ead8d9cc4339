/*
 * Serializes one item into INI text as a section header followed by key=value lines.
 * WriteItemSection opens the section through SectionWriter, which appends to the caller's string.
 * It then picks a layout by the item's dynamic type: Affymetrix dataset, BAR dataset, genome
 * database, or the plain head plus file path for anything else. Genome sublists and dataset sample
 * groups are written as a count key followed by keys numbered from 1, with folders stored relative
 * to the database folder.
 */
#include "project/workspace_writer.h"

#include "ini/ini_document.h"
#include "project/items.h"
#include "text/text.h"

namespace korvan {

namespace {

// Holds a reference to the output string, so it must not outlive it; the constructor writes the
// section header, and each Line call appends one complete line.
class SectionWriter {
 public:
  SectionWriter(std::string& out, const std::string& section) : out_(out) {
    out_.append("[").append(section).append("]\n");
  }
  // Values are written so that the reader gives them back unchanged.
  void Line(std::string_view key, std::string_view value) {
    out_.append(key).append("=").append(IniDocument::ValueText(value)).append("\n");
  }
  void Line(std::string_view key, std::int32_t value) { Line(key, std::to_string(value)); }

 private:
  std::string& out_;
};

void WriteHead(SectionWriter& out, const CItem& item, const std::string& keyword) {
  out.Line("type", ToLower(TypeNameOf(item.type)));
  // Only browser-ini items carry setdefault in the head; the other plain types write none.
  if (item.type == types::BROWSERINI) out.Line("setdefault", item.defaultFlag);
  if (!keyword.empty()) out.Line("section", keyword);
  out.Line("item_name", item.name);
}

// A folder inside the base folder, relative to it, without its trailing
// separator.
std::string RelativeFolder(const std::string& folder, const std::string& base) {
  if (folder.size() <= base.size()) return {};
  // The last character of folder is dropped as its separator. For base "/db/" and folder
  // "/db/seq/", substr(4, 8 - 4 - 1) gives "seq". A folder no longer than base yields an empty
  // string.
  return folder.substr(base.size(), folder.size() - base.size() - 1);
}

void WritePlain(SectionWriter& out, const CItem& item, const std::string& keyword) {
  WriteHead(out, item, keyword);
  out.Line("file_path", item.filePath);
}

void WriteGenomeList(SectionWriter& out, const CGenomeDatabaseItem& database,
                     CGenomeDatabaseItem::SubList which, const char* folderKey,
                     const char* countKey, const char* flagKey, const char* nameKey) {
  const CItemVec& list = database.subList(which);
  out.Line(folderKey, RelativeFolder(list.filePath, database.databaseFolder));
  out.Line(countKey, static_cast<std::int32_t>(list.children.size()));
  // Numbering starts at 1, so two entries give keys such as annot_setdefault_1 and
  // annot_setdefault_2; flagKey and nameKey are printf formats that take that number.
  int i = 0;
  for (const auto& entry : list.children) {
    ++i;
    out.Line(Sprintf(flagKey, i), entry->defaultFlag);
    // Only annotation entries record each entry's own type, as annot_type_N.
    if (which == CGenomeDatabaseItem::Annotation) {
      out.Line(Sprintf("annot_type_%d", i), ToLower(TypeNameOf(entry->type)));
    }
    out.Line(Sprintf(nameKey, i), entry->name);
  }
}

void WriteGenome(SectionWriter& out, const CGenomeDatabaseItem& database,
                 const std::string& keyword) {
  out.Line("type", ToLower(TypeNameOf(database.type)));
  if (!keyword.empty()) out.Line("section", keyword);
  out.Line("item_name", database.name);
  out.Line("setdefault", database.defaultFlag);
  out.Line("species", database.species);
  out.Line("assembly", database.assembly);
  out.Line("database_path", database.databaseFolder);
  out.Line("seq_path", RelativeFolder(database.subList(CGenomeDatabaseItem::Sequence).filePath,
                                      database.databaseFolder));
  // The chromosome list, length and code file names are fixed and are not taken from the database.
  out.Line("chrlist", "chrlist.txt");
  out.Line("chrlen", "chrlen.txt");
  out.Line("chrcod", "chrlist.cod");
  WriteGenomeList(out, database, CGenomeDatabaseItem::Annotation, "annot_path", "annot_num",
                  "annot_setdefault_%d", "annot_file_%d");
  WriteGenomeList(out, database, CGenomeDatabaseItem::GeneFile, "genefile_path", "genefile_num",
                  "genefile_setdefault_%d", "genefile_file_%d");
  WriteGenomeList(out, database, CGenomeDatabaseItem::CodingRegion, "cds_Path", "cds_num",
                  "cds_setdefault_%d", "cds_folder_%d");
  WriteGenomeList(out, database, CGenomeDatabaseItem::Conservation, "cs_path", "cs_num",
                  "cs_setdefault_%d", "cs_folder_%d");

  const CItemVec& backgrounds = database.subList(CGenomeDatabaseItem::MarkovBackground);
  out.Line("bg_path", RelativeFolder(backgrounds.filePath, database.databaseFolder));
  out.Line("bg_num", static_cast<std::int32_t>(backgrounds.children.size()));
  int i = 0;
  for (const auto& entry : backgrounds.children) {
    ++i;
    // An entry that is not a Markov background model still gets its lines, with step, window and
    // order written as 0.
    const auto* model = dynamic_cast<const CGenomeMarkovBGItem*>(entry.get());
    out.Line(Sprintf("bg_setdefault_%d", i), entry->defaultFlag);
    out.Line(Sprintf("bg_s_%d", i), model ? model->step : 0);
    out.Line(Sprintf("bg_w_%d", i), model ? model->window : 0);
    out.Line(Sprintf("bg_o_%d", i), model ? model->order : 0);
    // Unlike the other folders, each model folder is relative to the background list's folder, not
    // to the database folder.
    out.Line(Sprintf("bg_folder_%d", i), RelativeFolder(entry->filePath, backgrounds.filePath));
  }
}

// Sample groups of a dataset: alias, group number and member files.
void WriteSampleGroups(SectionWriter& out, const CItemVec& groups, const char* memberKey) {
  int k = 0;
  for (const auto& group : groups.children) {
    ++k;
    out.Line(Sprintf("sample_alias_%d", k), group->name);
    out.Line(Sprintf("sample_group_%d", k), group->index);
    int j = 0;
    // Each group is treated as a CItemVec whose children are its member files. memberKey takes the
    // group number, then the member number, so the third file of the second group becomes
    // cel_file_2_3.
    for (const auto& member : static_cast<const CItemVec&>(*group).children) {
      out.Line(Sprintf(memberKey, k, ++j), member->name);
    }
  }
}

void WriteAffy(SectionWriter& out, const CAffyTilingArrayExpItem& dataset,
               const std::string& keyword) {
  out.Line("type", ToLower(TypeNameOf(dataset.type)));
  if (!keyword.empty()) out.Line("section", keyword);
  out.Line("item_name", dataset.name);
  out.Line("bpmap_folder", dataset.bpmapFolder);
  out.Line("cel_folder", dataset.celFolder);
  // The count comes from libraryCount, while the bpmap_file_N lines come from the list, one per
  // entry.
  out.Line("bpmap_num", dataset.libraryCount);
  int i = 0;
  for (const auto& bpmap : dataset.bpmapList().children) {
    out.Line(Sprintf("bpmap_file_%d", ++i), bpmap->name);
  }
  out.Line("sample_num", dataset.sampleCount);
  out.Line("group_num", dataset.groupCount);
  WriteSampleGroups(out, dataset.celList(), "cel_file_%d_%d");
}

void WriteBar(SectionWriter& out, const CBARTilingArrayExpItem& dataset,
              const std::string& keyword) {
  out.Line("type", ToLower(TypeNameOf(dataset.type)));
  if (!keyword.empty()) out.Line("section", keyword);
  out.Line("item_name", dataset.name);
  out.Line("bar_folder", dataset.barFolder);
  out.Line("lib_num", dataset.libraryCount);
  out.Line("sample_num", dataset.sampleCount);
  out.Line("group_num", dataset.groupCount);
  WriteSampleGroups(out, dataset.barList(), "bar_file_%d_%d");
}

}  // namespace

void WriteItemSection(const CItem& item, std::string& out, const std::string& section,
                      const std::string& keyword) {
  SectionWriter writer(out, section);
  // The casts are tried in this order and the first match wins; any other item type falls back to
  // the plain layout of head and file path.
  if (const auto* affy = dynamic_cast<const CAffyTilingArrayExpItem*>(&item)) {
    WriteAffy(writer, *affy, keyword);
  } else if (const auto* bar = dynamic_cast<const CBARTilingArrayExpItem*>(&item)) {
    WriteBar(writer, *bar, keyword);
  } else if (const auto* genome = dynamic_cast<const CGenomeDatabaseItem*>(&item)) {
    WriteGenome(writer, *genome, keyword);
  } else {
    WritePlain(writer, item, keyword);
  }
}

}  // namespace korvan
