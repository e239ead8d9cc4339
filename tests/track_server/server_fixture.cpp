/*
 * Sets up each track_server test: a temporary root holding a sessions folder, a server child
 * process on a port the system picks, and helpers that write session files with CRLF line ends.
 * SetUp creates the folders before it starts the server, because the server is pointed at them.
 * TearDown stops the server and checks its exit status before it removes the folder. start_server
 * learns the port from the server's first stdout line, then polls "/" until it gets a 200.
 */
#include "server_fixture.h"

#include <chrono>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <stdlib.h>
#include <thread>

namespace track_server_test {

using Clock = std::chrono::steady_clock;

// mkdtemp replaces the trailing XXXXXX in place, which is why it gets the string's writable
// buffer; the edited pattern is the new folder.
fs::path make_temp_dir() {
  std::string pattern = (fs::temp_directory_path() / "track_server_test_XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  return pattern;
}

void write_file(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Every line gets CRLF, the last one too: {"a","b"} gives "a\r\nb\r\n".
std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// Track sections count from 1, so two tracks give [track1] and [track2], and num_tracks equals
// tracks.size().
std::string genome_session(const std::vector<std::vector<std::string>>& tracks) {
  std::vector<std::string> lines{"[session]", "type=genome", "[genome]",
                                 "num_tracks=" + std::to_string(tracks.size()), "region=chr1:1-1000"};
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    lines.push_back("[track" + std::to_string(i + 1) + "]");
    lines.insert(lines.end(), tracks[i].begin(), tracks[i].end());
  }
  return crlf(lines);
}

Running start_server(std::vector<std::string> args, const fs::path& cwd) {
  // "--port 0" goes first so the server picks a free port; the address it prints then gives the
  // real one.
  args.insert(args.begin(), {"--port", "0"});
  Running r;
  r.process = std::make_unique<ServerProcess>(args, cwd);
  std::string line = r.process->read_line();
  std::smatch m;
  // Only the first stdout line is searched; if it has no loopback URL, the error also carries
  // stderr.
  if (!std::regex_search(line, m, std::regex(R"(http://127\.0\.0\.1:(\d+)/)")))
    throw std::runtime_error("no address in: " + line + r.process->drain_stderr());
  r.port = std::stoi(m[1]);
  httplib::Client client("127.0.0.1", r.port);
  // The address can be printed before requests are served, so "/" is tried every 20 ms for up to
  // 20 s; a refused connection gives an empty Result and the loop goes on.
  for (auto until = Clock::now() + 20s; Clock::now() < until; std::this_thread::sleep_for(20ms))
    if (auto res = client.Get("/"); res && res->status == 200) return r;
  throw std::runtime_error("server does not answer");
}

void TrackServerTest::SetUp() {
  root_ = make_temp_dir();
  sessions_ = root_ / "sessions";
  fs::create_directories(sessions_);
  server_ = start_server({"--sessions", sessions_.string()});
}

void TrackServerTest::TearDown() {
  // A non-zero status here is also how a sanitizer report in the server shows.
  EXPECT_EQ(server_.process->stop(), 0) << server_.process->drain_stderr();
  // The folder is removed only after stop, once the server has ended.
  fs::remove_all(root_);
}

httplib::Result TrackServerTest::get(const std::string& target) {
  httplib::Client client("127.0.0.1", server_.port);
  client.set_read_timeout(20);
  return client.Get(target);
}

// Writes a data session and asks for it with reload_session_ini_file=Reload; the page must contain
// the src_filename path.
void TrackServerTest::expect_serving() {
  write_session("alive", crlf({"[session]", "type=data", "[data]", "src_filename=/x/alive.txt"}));
  auto res = get("/session?name=alive&reload_session_ini_file=Reload");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_NE(res->body.find("/x/alive.txt"), std::string::npos);
}

// A session name maps to <sessions>/<name>.ini.
void TrackServerTest::write_session(const std::string& name, const std::string& content) {
  write_file(sessions_ / (name + ".ini"), content);
}

}  // namespace track_server_test
