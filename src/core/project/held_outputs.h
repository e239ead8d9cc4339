#pragma once
// What a command's run would add to the project, kept aside until the run
// has ended and the files it names are known to be there.

#include <memory>
#include <string>
#include <vector>

#include "project/project.h"

namespace korvan {

struct HeldOutputs {
  struct Entry {
    std::unique_ptr<CItem> item;
    std::function<AddResult(std::unique_ptr<CItem>)> join;
  };
  std::vector<Entry> entries;  // in the order the command added them
  // The workspace files the command merges; merging one changes the project
  // even when none of its items is new.
  std::vector<std::string> merged;
};

}  // namespace korvan
