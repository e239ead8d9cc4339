#pragma once
// No command may write over the open project's own workspace file: saving
// the project later would then lose the command's file, and until then the
// project's file is not the project.

#include <optional>
#include <string>

#include "commands/form.h"

namespace korvan {

class CKorvanProject;

inline constexpr const char* kWritesOverWorkspace =
    "Saving to %s would write over the project's workspace file %s. Please choose another "
    "output.";

// The message for the first output field whose files include the project's
// workspace file; nothing when none does or the project has no file yet.
std::optional<std::string> WritesOverWorkspace(const Form& form, const CKorvanProject& project);

}  // namespace korvan
