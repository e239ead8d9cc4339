#pragma once
// Whose display server answers on the installation's port. When a second
// installation finds the port held by the first one's server, its own
// server gives way and every Display would show the other installation's
// sessions; the server names the sessions folder it serves, and the
// workbench compares it with its own.

#include <chrono>
#include <optional>
#include <string>

#include "install/installation.h"

namespace korvan {

inline constexpr const char* kServerPortTakenMessage =
    "The display server port %d is used by another installation (sessions in %s)";
// What the display server answers on "/".
inline constexpr const char* kServerName = "track_server";
inline constexpr const char* kSessionsFolderHeader = "X-Sessions-Folder";

struct DisplayServerAnswer {
  bool answered = false;     // something on the port answered HTTP
  bool trackServer = false;  // and named itself the display server
  std::optional<std::string> sessionsFolder;  // the folder it serves, when it says
};

// Asks http://127.0.0.1:PORT/ once; gives up when the timeout has passed.
DisplayServerAnswer AskDisplayServer(int port, std::chrono::milliseconds timeout);

// Asks until something answers or the patience is spent: a server just
// started needs a moment before it listens.
DisplayServerAnswer WaitForDisplayServer(int port, std::chrono::milliseconds patience);

// The message for a display server on the port that serves another sessions
// folder than the installation's; nothing when it is ours, when nothing or
// something else answered, or when the server does not say.
std::optional<std::string> ForeignServerMessage(const Installation& installation,
                                                const DisplayServerAnswer& answer);

}  // namespace korvan
