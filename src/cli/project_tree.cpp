/*
 * Renders the project tree depth-first, one caption a line, indented by two blanks per level; only
 * nodes that are CItemVec containers are descended into.
 */
#include "project_tree.h"

#include "project/project.h"

namespace korvan::cli {

namespace {

void AppendNode(const CItem& item, int level, std::string& text) {
  // At level 2 a caption gets four leading blanks.
  text.append(static_cast<std::size_t>(level) * 2, ' ').append(CaptionOf(item)).push_back('\n');
  if (const auto* container = dynamic_cast<const CItemVec*>(&item)) {
    for (const auto& child : container->children) AppendNode(*child, level + 1, text);
  }
}

}  // namespace

std::string ProjectTreeText(const CKorvanProject& project) {
  std::string text;
  AppendNode(project, 0, text);
  return text;
}

}  // namespace korvan::cli
