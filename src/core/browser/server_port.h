#pragma once
// The port of the installation's own display server. Two installations on
// one machine cannot share a port: the second one's server would give way
// and its Displays would show the first one's sessions. So the workbench
// asks the port before it starts the server, and when another
// installation's server or another program holds it, moves to a free port,
// which it remembers for this installation.

#include <chrono>
#include <optional>
#include <string>

#include "browser/display_server_check.h"
#include "install/installation.h"

namespace korvan {

inline constexpr const char* kServerPortOfOtherInstallationMessage =
    "The display server port %d is used by another installation (sessions in %s). This "
    "installation's display server now uses port %d.";
inline constexpr const char* kServerPortOfOtherProgramMessage =
    "The display server port %d is used by another program. This installation's display "
    "server now uses port %d.";

// The ports chosen for installations, kept in the user's settings and
// found by the installation's sessions folder (as ServedFolder gives it).
class ServerPortMemory {
 public:
  virtual ~ServerPortMemory() = default;
  virtual std::optional<int> recall(const std::string& servedFolder) const = 0;
  virtual void remember(const std::string& servedFolder, int port) = 0;
};

struct ServerPortChoice {
  int port = kDefaultServerPort;
  // Said once, when the port changes to a new one.
  std::optional<std::string> message;
};

// The port to start the server on: the installation's setting (ServerPort=)
// when it has one, else the port remembered for it, else the default; then
// the remembered port; the first that is free or held by our own server.
// When neither is, a free port chosen by the system, remembered and
// announced.
ServerPortChoice ChooseServerPort(const Installation& installation, ServerPortMemory& memory,
                                  std::chrono::milliseconds askTimeout);

// After a start: when what answers on the installation's port is another
// installation's server or another program, a free port, remembered and
// announced. Nothing when the port is ours, free, or gives no answer.
std::optional<ServerPortChoice> MoveFromTakenPort(const Installation& installation,
                                                  const DisplayServerAnswer& answer,
                                                  ServerPortMemory& memory);

// A port on 127.0.0.1 that nothing holds now; nothing when the system gives
// none.
std::optional<int> FreeLoopbackPort();

}  // namespace korvan
