/*
 * Picks the loopback port on which this installation's display server runs. ChooseServerPort runs
 * before the start and asks the preferred port, then the remembered one. MoveFromTakenPort runs
 * after a start, on the answer from the installation's port. Both fall back to MoveToFreePort,
 * which takes a system-chosen port, stores it in ServerPortMemory under the served folder, and
 * returns a message naming the old and new ports. Nothing is remembered unless a move happens.
 */
#include "browser/server_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "text/text.h"

namespace korvan {
namespace {

// A port counts as usable when it is free or held by a server of this installation.
bool Usable(PortHolder holder) { return holder == PortHolder::Nobody || holder == PortHolder::Ours; }

// A free port, remembered for the installation, and why the old one was left.
std::optional<ServerPortChoice> MoveToFreePort(const std::string& served, int taken,
                                               const DisplayServerAnswer& holder,
                                               ServerPortMemory& memory) {
  // Without a free port the caller keeps its current port, and nothing is remembered.
  const auto port = FreeLoopbackPort();
  if (!port) return std::nullopt;
  // Remembered before returning, so the next ChooseServerPort recalls the new port.
  memory.remember(served, *port);
  ServerPortChoice choice{*port, {}};
  if (holder.trackServer) {
    // "?" stands in the message when the other server did not name its sessions folder.
    const std::string theirs = holder.sessionsFolder.value_or("?");
    choice.message = Sprintf(kServerPortOfOtherInstallationMessage, taken, theirs.c_str(), *port);
  } else {
    choice.message = Sprintf(kServerPortOfOtherProgramMessage, taken, *port);
  }
  return choice;
}

}  // namespace

std::optional<int> FreeLoopbackPort() {
  // Binding to port 0 lets the system pick any free port on 127.0.0.1. getsockname reads which one
  // it picked, and the socket is closed again before returning.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  std::optional<int> port;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    // sin_port is in network byte order; ntohs gives the host number.
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

ServerPortChoice ChooseServerPort(const Installation& installation, ServerPortMemory& memory,
                                  std::chrono::milliseconds askTimeout) {
  // The key under which the port is remembered and recalled.
  const std::string served = ServedFolder(installation.sessionsFolder);
  const std::optional<int> remembered = memory.recall(served);
  // The order is the ServerPort= setting, then the remembered port, then the default. For example,
  // with no setting and 8123 remembered, 8123 is asked first, and the second check below is
  // skipped because the two ports are equal.
  const int preferred = installation.serverPortSetting.value_or(remembered.value_or(kDefaultServerPort));

  const DisplayServerAnswer first = AskDisplayServer(preferred, askTimeout);
  if (Usable(HolderOf(first, installation.sessionsFolder))) return {preferred, {}};
  // Moved away earlier: said so then.
  if (remembered && *remembered != preferred &&
      Usable(HolderOf(AskDisplayServer(*remembered, askTimeout), installation.sessionsFolder))) {
    return {*remembered, {}};
  }
  // Without a free port the server tries the preferred one and gives way.
  return MoveToFreePort(served, preferred, first, memory).value_or(ServerPortChoice{preferred, {}});
}

std::optional<ServerPortChoice> MoveFromTakenPort(const Installation& installation,
                                                  const DisplayServerAnswer& answer,
                                                  ServerPortMemory& memory) {
  // A server of ours that is slow to answer is not a reason to move.
  if (!answer.answered || Usable(HolderOf(answer, installation.sessionsFolder))) return std::nullopt;
  return MoveToFreePort(ServedFolder(installation.sessionsFolder), installation.serverPort, answer,
                        memory);
}

}  // namespace korvan
