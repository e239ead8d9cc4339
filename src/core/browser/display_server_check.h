#pragma once
// Whose display server answers on a port. Every answer of the display
// server names the sessions folder it serves (X-Sessions-Folder); the
// workbench takes a server for its own only when that folder is its
// installation's, so it never shows another installation's sessions or
// sends that server its pages.

#include <chrono>
#include <optional>
#include <string>

namespace korvan {

// What the display server answers on "/".
inline constexpr const char* kServerName = "track_server";
inline constexpr const char* kSessionsFolderHeader = "X-Sessions-Folder";

struct DisplayServerAnswer {
  bool connected = false;    // something listens on the port
  bool answered = false;     // and answered HTTP
  bool trackServer = false;  // and named itself the display server
  std::optional<std::string> sessionsFolder;  // the folder it serves, when it says
};

enum class PortHolder {
  Nobody,             // nothing listens: the port is free
  Ours,               // a display server of our sessions folder
  OtherInstallation,  // a display server of another folder, or one that does not say
  OtherProgram,       // anything else, also a program that never answers
};

// Asks http://127.0.0.1:PORT/ once; gives up when the timeout has passed.
DisplayServerAnswer AskDisplayServer(int port, std::chrono::milliseconds timeout);

// Asks until something answers or the patience is spent: a server just
// started needs a moment before it listens.
DisplayServerAnswer WaitForDisplayServer(int port, std::chrono::milliseconds patience);

// The sessions folder as the server names it: absolute, links resolved, no
// final '/'.
std::string ServedFolder(const std::string& sessionsFolder);

PortHolder HolderOf(const DisplayServerAnswer& answer, const std::string& sessionsFolder);

}  // namespace korvan
