#include "server.h"

#include <sys/socket.h>

#include "bounded_server.h"
#include "html.h"
#include "query.h"

namespace track_server {

namespace {

constexpr std::size_t kWorkers = 16;
constexpr std::size_t kMaxBody = 8 * 1024;  // GET needs none; anything larger is refused with 413
constexpr std::size_t kMaxRequestBytes = 64 * 1024;  // request line, headers and body together
constexpr int kRequestDeadlineMs = 10000;
constexpr time_t kReadTimeoutSec = 5;
constexpr time_t kWriteTimeoutSec = 5;
constexpr time_t kKeepAliveSec = 2;  // an idle connection holds a worker, so let it go soon
constexpr std::size_t kKeepAliveRequests = 1000;

// Without SO_REUSEPORT (the library's default) a second server could bind
// the same port and share its connections; SO_REUSEADDR alone still lets a
// restarted server bind while old connections linger in TIME_WAIT.
void exclusive_socket_options(socket_t sock) {
  int yes = 1;
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

const char* status_title(int status) {
  switch (status) {
    case 400: return "Bad request";
    case 404: return "Not found";
    case 405: return "Method not allowed";
    case 413: return "Request too large";
    case 414: return "Request line too long";
    default: return "Error";
  }
}

void send_html(httplib::Response& res, int status, const std::string& html) {
  res.status = status;
  res.set_content(html, "text/html; charset=utf-8");
}

}  // namespace

std::unique_ptr<httplib::Server> make_server(SessionStore& store, const std::string& sessions_folder) {
  auto svr = std::make_unique<BoundedServer>(kMaxRequestBytes, kRequestDeadlineMs);
  svr->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  svr->set_address_family(AF_INET);
  svr->set_socket_options(exclusive_socket_options);
  svr->set_payload_max_length(kMaxBody);
  svr->set_read_timeout(kReadTimeoutSec);
  svr->set_write_timeout(kWriteTimeoutSec);
  svr->set_keep_alive_timeout(kKeepAliveSec);
  svr->set_keep_alive_max_count(kKeepAliveRequests);
  svr->set_default_headers({
      {"Server", kServerName},
      {"Cache-Control", "no-cache"},
      {"X-Content-Type-Options", "nosniff"},
      // The pages hold no script; forbid any that slipped through escaping.
      {"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'"},
      {kSessionsFolderHeader, percent_encode(sessions_folder)},
  });

  svr->Get("/", [sessions_folder](const httplib::Request&, httplib::Response& res) {
    send_html(res, 200, render_index_page(sessions_folder));
  });

  svr->Get("/session", [&store](const httplib::Request& req, httplib::Response& res) {
    // The raw target, not the library's decoded parameters, which would turn
    // a "+" of an unescaped name into a blank.
    std::string name = query_param(req.target, "name").value_or("");
    bool reload = query_param(req.target, "reload_session_ini_file").has_value();
    Page page = store.show(name, reload);
    send_html(res, page.status, *page.html);
  });

  svr->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    std::string title = status_title(res.status);
    send_html(res, res.status, render_message_page(title, "The server cannot answer this request."));
    return httplib::Server::HandlerResponse::Handled;
  }));

  svr->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    send_html(res, 500, render_message_page("Server error", "The request could not be answered."));
  });
  return svr;
}

}  // namespace track_server
