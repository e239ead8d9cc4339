#pragma once
// What the steps that complete a genome database share: reading its
// description file, and, once the step's tool has run, recording the new
// entries, rewriting the description atomically and giving the project's
// database of the same folder the new lists.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "project/project.h"

namespace korvan {

class Platform;

// The database the description file at PATH describes; null (and a
// message) when it cannot be read.
std::unique_ptr<CGenomeDatabaseItem> ReadGenomeDescription(const std::string& path, Platform& platform);

// Runs COMMAND in the database's folder; when it succeeds, RECORD adds the
// entries, the description file is rewritten atomically and the project's
// database of the same folder takes LISTS as they now stand. False (with a
// message) on any failure, the description file then unchanged.
bool RunAndRecord(CKorvanProject& project, CGenomeDatabaseItem& database, const std::string& command,
                  const std::function<void()>& record, std::initializer_list<CGenomeDatabaseItem::SubList> lists);

}  // namespace korvan
