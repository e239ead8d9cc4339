#pragma once
// The menus of the main window as data: the window builds its menu bar from
// these, so texts, ids and order live in one place.

#include <string_view>
#include <vector>

namespace korvan {

struct MenuEntry {
  // WindowList: the open windows by title, listed when the menu opens.
  enum Kind { Command, Separator, Submenu, RecentFiles, WindowList };
  Kind kind = Command;
  int id = 0;
  std::string_view text;  // "&Open...\tCtrl+O": the part after a tab shows the shortcut
  std::vector<MenuEntry> children;  // of a submenu (top-level menus are submenus too)
};

// Shown while no document window is open.
const std::vector<MenuEntry>& EmptyFrameMenu();
// The menu of project and table windows.
const std::vector<MenuEntry>& DocumentMenu();

struct Accelerator {
  std::string_view keys;  // "Ctrl+N", "Shift+Delete", ...
  int id;
};
const std::vector<Accelerator>& Accelerators();

// Entries of the explorer's context menu for an item type; empty for a type
// that has no menu.
const std::vector<MenuEntry>& ExplorerContextMenu(int typeCode);

}  // namespace korvan
