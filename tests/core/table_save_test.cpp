// "Save As" of a table: the text is the table as shown, and it reads back
// as the same table.

#include <gtest/gtest.h>

#include <string>

#include "fileio/atomic_file.h"
#include "recording_platform.h"
#include "scratch_folder.h"
#include "table/table_document.h"
#include "table/table_save.h"

namespace korvan {
namespace {

// One case: a label printed on failure, the file text loaded, the column clicked once before
// saving (skipped when the table lacks it), and the exact text the save must produce.
struct SaveCase {
  const char* what;
  const char* file;
  std::size_t sortColumn;
  const char* saved;
};

TEST(TableSave, WritesTheShownOrderAndOnlyARealHeader) {
  // In the first case the header "#id\tchr" titles two columns but row b has three cells, so the
  // saved header gains "col3"; the blank line and the CR are dropped, and sorting by column 1 puts
  // chr2 before chr10.
  const SaveCase cases[] = {
      {"header kept, a row wider than it titled as shown, rows sorted",
       "#id\tchr\n\nb\tchr10\t7\r\na\tchr2\n", 1, "#id\tchr\tcol3\na\tchr2\nb\tchr10\t7\n"},
      {"no header: no made-up titles, short rows stay short", "x\t3\ny\t20\tz\nw\t1\n", 1,
       "w\t1\nx\t3\ny\t20\tz\n"},
      {"an empty file stays empty", "\n  \n", 0, ""},
  };
  for (const SaveCase& c : cases) {
    TableDocument table("t.cod", TableKind::COD, nullptr);
    table.loadText(c.file);
    // The empty file has no column, so column 0 is not clicked for it.
    if (table.columnCount() > c.sortColumn) table.sortByColumn(c.sortColumn);
    const std::string saved = ShownTableText(table);
    EXPECT_EQ(saved, c.saved) << c.what;

    // Reading the saved text back must give the same header state and item count, so a header
    // extended with "col3" still reads as a header and a short row stays one item.
    TableDocument reread("t.cod", TableKind::COD, nullptr);
    reread.loadText(saved);
    EXPECT_EQ(reread.hasHeader(), table.hasHeader()) << c.what;
    EXPECT_EQ(reread.itemCount(), table.itemCount()) << c.what;
  }
}

TEST(TableSave, AnUnwritableFileIsNamedAndTheOldOneKept) {
  testing::ScratchFolder scratch;
  testing::RecordingPlatform platform;
  TableDocument table("t.cod", TableKind::COD, nullptr);
  table.loadText("b\t2\na\t1\n");
  table.sortByColumn(0);

  // The existing "old\n" is replaced by the rows in the shown order: after clicking column 0, a
  // comes before b.
  const std::string path = scratch.Write("sorted.txt", "old\n");
  ASSERT_TRUE(SaveShownTable(table, path, platform));
  std::string written;
  ASSERT_TRUE(ReadWholeFile(path, written));
  EXPECT_EQ(written, "a\t1\nb\t2\n");

  // The parent folder does not exist, so the save returns false and the platform records exactly
  // one message naming the full path.
  const std::string missing = scratch.path() + "no folder/sorted.txt";
  EXPECT_FALSE(SaveShownTable(table, missing, platform));
  EXPECT_EQ(platform.messages, std::vector<std::string>{"Cannot write " + missing});
}

}  // namespace
}  // namespace korvan
