// Loads a result table as the table viewer does and sorts it by the columns
// given, one header click each, printing the time of every step in
// milliseconds. Peak memory is measured from outside (/usr/bin/time -v).
//
//   table_bench FILE [COLUMN ...]     columns count from 0

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fileio/atomic_file.h"
#include "table/table_document.h"

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: table_bench FILE [COLUMN ...]\n");
    return 2;
  }
  korvan::TableDocument table(argv[1], korvan::TableKind::COD, nullptr);
  auto start = std::chrono::steady_clock::now();
  std::string text;
  if (!korvan::ReadWholeFile(argv[1], text)) {
    std::perror(argv[1]);
    return 1;
  }
  table.loadText(std::move(text));
  std::printf("load %.1f ms\nrows %zu\n", MillisecondsSince(start), table.itemCount());
  for (int i = 2; i < argc; ++i) {
    const auto column = static_cast<std::size_t>(std::atol(argv[i]));
    start = std::chrono::steady_clock::now();
    table.sortByColumn(column);
    std::printf("sort %zu %.1f ms\n", column, MillisecondsSince(start));
  }
  // The first shown row, so the sorts cannot be optimised away.
  if (table.itemCount() > 0) std::printf("first %s\n", std::string(table.itemCell(0, 0)).c_str());
  return 0;
}
