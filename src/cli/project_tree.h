#pragma once
#include <string>

namespace korvan {
class CKorvanProject;
}

namespace korvan::cli {

// The project tree as the explorer shows it, one node a line, indented by
// two blanks per level below the root.
std::string ProjectTreeText(const CKorvanProject& project);

}  // namespace korvan::cli
