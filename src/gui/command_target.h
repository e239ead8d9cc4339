#pragma once
// A window or document that handles some of the menu commands. The main
// window asks the active chain of targets, so a command nobody handles is
// disabled without any list of exceptions.

#include <optional>

namespace korvan::gui {

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  virtual bool handlesCommand(int id) const = 0;
  virtual bool commandEnabled(int) const { return true; }
  virtual std::optional<bool> commandChecked(int) const { return std::nullopt; }
  virtual void runCommand(int id) = 0;
};

}  // namespace korvan::gui
