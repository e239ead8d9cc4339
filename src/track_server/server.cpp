#include "server.h"

#include <sys/socket.h>

#include "html.h"
#include "query.h"
#include "token_file.h"

namespace track_server {

namespace {

constexpr std::size_t kMaxBody = 8 * 1024;  // GET needs none; anything larger is refused with 413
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
    case 403: return "Forbidden";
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

void send_text(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(text + "\n", "text/plain; charset=utf-8");
}

constexpr std::string_view kSessionPath = "/session?";
constexpr std::string_view kBearer = "Bearer ";

}  // namespace

std::optional<std::string> own_page_path(std::string_view url, int port) {
  const std::string origin = std::string("http://") + kHost + ":" + std::to_string(port);
  if (url.starts_with(origin)) url.remove_prefix(origin.size());
  if (!url.starts_with(kSessionPath)) return std::nullopt;
  // An event carries the path on one line; nothing may end it or add to it.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) return std::nullopt;
  return std::string(url);
}

std::unique_ptr<BoundedServer> make_server(SessionStore& store, LiveChannels& channels, const std::string& token,
                                           const std::string& sessions_folder) {
  auto svr = std::make_unique<BoundedServer>(ServerLimits{});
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
      // The pages' only script is the server's own file; none that slipped
      // through escaping may run, and forms and streams stay on this server.
      // Images only inline (an array's picture), never fetched.
      {"Content-Security-Policy",
       "default-src 'none'; style-src 'unsafe-inline'; img-src data:; script-src 'self'; connect-src 'self'; "
       "form-action 'self'; base-uri 'none'; frame-ancestors 'none'"},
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
    Page page = store.show(name, reload, query_param(req.target, "region"));
    send_html(res, page.status, *page.html);
  });

  svr->Get(kLiveScriptPath, [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(live_script()), "text/javascript; charset=utf-8");
  });

  // Another site's page (one that merely resolves to this address, too)
  // must not take the channel over; its browser names that site in Origin.
  svr->Get(kEventsPath, [&channels](const httplib::Request& req, httplib::Response& res) {
    const std::string own_origin = std::string("http://") + kHost + ":" + std::to_string(req.local_port);
    if (req.has_header("Origin") && req.get_header_value("Origin") != own_origin)
      return send_text(res, 403, "Only this server's pages may listen.");
    channels.attach(res, BoundedServer::serving_socket());
  });

  // The workbench's request to show an address in the open page. Only with
  // the token of the token file, so no other account can steer the page.
  svr->Post(kShowPath, [&channels, token](const httplib::Request& req, httplib::Response& res) {
    const std::string auth = req.get_header_value("Authorization");
    if (req.remote_addr != kHost || !auth.starts_with(kBearer) ||
        !same_token(std::string_view(auth).substr(kBearer.size()), token))
      return send_text(res, 403, "A show request needs this server's token.");
    auto path = own_page_path(req.body, req.local_port);
    if (!path) return send_text(res, 400, "Only pages of this server are shown.");
    if (!channels.show(*path)) return send_text(res, 404, "No page is open.");
    send_text(res, 200, "Shown.");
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
