#pragma once
// When the project document's commands are enabled and checked, from the
// state of the active project. Whether a command has a handler at all is the
// window's business: a command nobody handles is disabled there.

#include <optional>

namespace korvan {

class CKorvanProject;

// True unless a rule of the command needs something the project lacks.
bool ProjectCommandEnabled(int id, const CKorvanProject& project);
// The check mark of an option command; nothing for other commands.
std::optional<bool> ProjectCommandChecked(int id, const CKorvanProject& project);

}  // namespace korvan
