#include "launch.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

#include "query.h"
#include "server.h"
#include "session_store.h"
#include "token_file.h"

namespace track_server {

namespace {

// The folder as an absolute path with links resolved, without a final
// separator; it need not exist yet.
std::string absolute_folder(const std::string& dir) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(dir, ec);
  if (auto resolved = std::filesystem::weakly_canonical(path, ec); !ec) path = resolved;
  path = path.lexically_normal();
  if (!path.has_filename() && path != path.root_path()) path = path.parent_path();
  return path.string();
}

struct OtherServer {
  // Empty when that server does not say which folder it serves.
  std::optional<std::string> sessions_folder;
};

// The track_server that answers on this port, if one does. Only asked after
// a failed bind.
std::optional<OtherServer> track_server_on(int port) {
  httplib::Client client(kHost, port);
  client.set_connection_timeout(3);
  client.set_read_timeout(3);
  auto res = client.Get("/");
  if (!res || res->get_header_value("Server") != kServerName) return std::nullopt;
  OtherServer other;
  if (res->has_header(kSessionsFolderHeader))
    other.sessions_folder = percent_decode(res->get_header_value(kSessionsFolderHeader));
  return other;
}

sigset_t stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

// Stops the server on a stop signal. The signals are blocked in every thread
// (the workers inherit the mask) and taken here with sigwait, so stopping
// runs as ordinary code rather than in a signal handler.
class SignalStopper {
 public:
  explicit SignalStopper(httplib::Server& svr) : svr_(svr) {
    sigset_t set = stop_signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    thread_ = std::thread([this] { wait(); });
  }
  ~SignalStopper() {
    done_ = true;
    pthread_kill(thread_.native_handle(), SIGTERM);  // wakes sigwait
    thread_.join();
  }
  SignalStopper(const SignalStopper&) = delete;
  SignalStopper& operator=(const SignalStopper&) = delete;

 private:
  void wait() {
    sigset_t set = stop_signals();
    int sig = 0;
    sigwait(&set, &sig);
    // A signal that comes before the accept loop runs would be lost by
    // stop(); wait for the loop unless the server has already ended.
    while (!done_ && !svr_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    svr_.stop();
  }

  httplib::Server& svr_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// Idle connections cost a descriptor each; take what the account allows.
void raise_descriptor_limit() {
  rlimit lim{};
  if (::getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < lim.rlim_max) {
    lim.rlim_cur = lim.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &lim);
  }
}

// The token file exists while this server serves the port.
class TokenFile {
 public:
  TokenFile(int port, const std::string& served, const std::string& token, std::ostream& err) : token_(token) {
    auto path = token_file_path(port, served);
    if (!path) {
      err << "track_server: no folder for the token file (no XDG_RUNTIME_DIR or HOME); the workbench will open "
             "a new browser window each time."
          << std::endl;
      return;
    }
    if (std::string why = write_token_file(*path, token); !why.empty()) {
      err << "track_server: cannot write the token file: " << why
          << "; the workbench will open a new browser window each time." << std::endl;
      return;
    }
    path_ = *path;
  }
  ~TokenFile() {
    if (!path_.empty()) remove_token_file(path_, token_);
  }
  TokenFile(const TokenFile&) = delete;
  TokenFile& operator=(const TokenFile&) = delete;

 private:
  std::string token_;
  std::string path_;
};

}  // namespace

int run_server(const Options& options, std::ostream& out, std::ostream& err) {
  std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the server
  raise_descriptor_limit();
  SessionStore store(options.sessions_dir);
  LiveChannels channels;
  const std::string token = make_token();
  const std::string served = absolute_folder(options.sessions_dir);
  auto svr = make_server(store, channels, token, served);

  int port = options.port;
  bool bound = port == 0 ? (port = svr->bind_to_any_port(kHost)) > 0 : svr->bind_to_port(kHost, port);
  if (!bound) {
    const auto other = options.port != 0 ? track_server_on(options.port) : std::nullopt;
    // One that does not say which folder it serves is taken for our own, as
    // before servers told.
    if (other && (!other->sessions_folder || *other->sessions_folder == served)) {
      out << "track_server: a server is already running on http://" << kHost << ":" << options.port
          << "/; this start ends and leaves it running." << std::endl;
      return 0;
    }
    if (other) {
      err << "track_server: port " << options.port << " is used by another track_server, which serves "
          << *other->sessions_folder << ", not " << served
          << "; give this installation another port (--port)." << std::endl;
      return 1;
    }
    err << "track_server: cannot listen on " << kHost << ":" << options.port
        << "; the port is in use by another program or not allowed." << std::endl;
    return 1;
  }

  svr->widen_backlog();
  // Written only once the port is ours: a start that gives way must not
  // replace the running server's token.
  TokenFile token_file(port, served, token, err);

  std::error_code ec;
  if (!std::filesystem::is_directory(options.sessions_dir, ec))
    err << "track_server: the sessions folder " << options.sessions_dir
        << " does not exist (yet); every session is not found until it does." << std::endl;
  out << "track_server: serving " << options.sessions_dir << " on http://" << kHost << ":" << port << "/"
      << std::endl;

  SignalStopper stopper(*svr);
  return svr->listen_after_bind() ? 0 : 1;
}

}  // namespace track_server
