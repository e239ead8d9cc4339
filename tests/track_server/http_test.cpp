// Real requests on loopback against the built track_server program.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>

#include "server_fixture.h"

namespace track_server_test {
namespace {

using Clock = std::chrono::steady_clock;

TEST_F(TrackServerTest, ShowsGenomeSessionWithItsTracksEscaped) {
  // The title carries a script tag and the path holds backslashes, a space and an ampersand, so
  // both escaping and link building are checked.
  write_session("peaks", genome_session({
                             {"title=H3K4 <script>alert(1)</script>", "type=signal", "src_filename=C:\\data\\run 1\\a&b.bar"},
                             {"title=gene", "type=gene", "src_filename=/genomes/hg18/refGene.txt"},
                             {"title=DNA", "type=nucleotide", "file_path=C:\\genomes\\hg18\\"},
                         }));
  auto res = get("/session?name=peaks");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
  const std::string& body = res->body;
  // Each link goes to the folder that holds the file, with backslashes turned into slashes and the
  // space written as %20. The nucleotide path already ends in a separator, so its folder is
  // itself.
  for (const char* expected : {
           "genome", "chr1:1-1000",
           "H3K4 &lt;script&gt;alert(1)&lt;/script&gt;", "C:\\data\\run 1\\a&amp;b.bar",
           "href=\"file:///C:/data/run%201/\"", "refGene.txt", "href=\"file:///genomes/hg18/\"",
           "nucleotide", "href=\"file:///C:/genomes/hg18/\""})
    EXPECT_NE(body.find(expected), std::string::npos) << expected;
  // No unescaped script tag may reach the page at all.
  EXPECT_EQ(body.find("<script>"), std::string::npos);
}

TEST_F(TrackServerTest, ShowsSourceFileOfSingleFileSessions) {
  struct Case {
    std::string type;
    std::vector<std::string> extra;
    std::string expected;
  };
  // A motif session reads as a single matrix unless multiple_motifs=1 marks a matrix list.
  const std::vector<Case> cases = {
      {"cel", {}, "C:\\arrays\\x.cel"},
      {"motif", {}, "single matrix"},
      {"motif", {"multiple_motifs=1"}, "matrix list"},
      {"data", {}, "C:\\arrays\\x.cel"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // The source key sits in a section named after the session type.
    std::vector<std::string> lines{"[session]", "type=" + c.type, "[" + c.type + "]"};
    lines.insert(lines.end(), c.extra.begin(), c.extra.end());
    lines.push_back("src_filename=C:\\arrays\\x.cel");
    // Each case gets its own session name and file.
    std::string name = "s" + std::to_string(i);
    write_session(name, crlf(lines));
    auto res = get("/session?name=" + name);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find(c.expected), std::string::npos) << c.type;
    EXPECT_NE(res->body.find("href=\"file:///C:/arrays/\""), std::string::npos) << c.type;
  }
}

TEST_F(TrackServerTest, MotifAndDataSessionsShowTheirPictures) {
  const fs::path data = root_ / "data";
  fs::create_directories(data);
  // Two matrix rows, so the page reports width 2.
  write_file(data / "m1.mat", "8 0 0 0\n0 0 8 0\n");
  write_file(data / "flank.txt", "#offset\tmean\n-1\t0.25\n0\t0.75\n1\t0.5\n");
  auto single = [](const std::string& type, const fs::path& file) {
    return crlf({"[session]", "type=" + type, "[" + type + "]", "src_filename=" + file.string()});
  };
  write_session("m1.mat_browser", single("motif", data / "m1.mat"));
  write_session("flank", single("data", data / "flank.txt"));
  write_session("gone", single("data", data / "gone.txt"));

  // The reload parameter forces the session file to be read again.
  auto motif = get("/session?name=m1.mat_browser&reload_session_ini_file=Reload");
  ASSERT_TRUE(motif);
  EXPECT_EQ(motif->status, 200);
  for (const char* expected : {"m1.mat <span class=\"width\">(width 2)</span>", ">forward</text>",
                               ">reverse complement</text>", "<g class=\"b-g\""})
    EXPECT_NE(motif->body.find(expected), std::string::npos) << expected;

  auto plot = get("/session?name=flank");
  ASSERT_TRUE(plot);
  EXPECT_EQ(plot->status, 200);
  EXPECT_NE(plot->body.find("<polyline class=\"series\""), std::string::npos);
  EXPECT_NE(plot->body.find("<td>0.75</td>"), std::string::npos);
  // The tool runs again and rewrites its table; the page opened without
  // reload shows the new curve.
  write_file(data / "flank.txt", "#offset\tmean\n-1\t0.25\n0\t0.875\n1\t0.5\n");
  auto again = get("/session?name=flank");
  ASSERT_TRUE(again);
  EXPECT_NE(again->body.find("<td>0.875</td>"), std::string::npos);

  auto gone = get("/session?name=gone");
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->status, 200);
  // A missing source still gives a 200 page, with a note in place of the picture.
  EXPECT_NE(gone->body.find("Not drawn: the file is missing"), std::string::npos);
}

TEST_F(TrackServerTest, ReloadRereadsWhileUnchangedFileComesFromCache) {
  const fs::path file = sessions_ / "s.ini";
  auto session = [](const char* title) { return genome_session({{std::string("title=") + title, "type=signal"}}); };
  write_session("s", session("first"));
  ASSERT_TRUE(get("/session?name=s"));

  // Same size, same inode, modification time put back: only reload can see it.
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  std::fstream(file, std::ios::in | std::ios::out | std::ios::binary) << session("secnd");
  // Puts back the old access and modification times, so the file looks unchanged by size, inode
  // and modification time.
  timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

  auto cached = get("/session?name=s");
  ASSERT_TRUE(cached);
  // Without reload the cached first reading is still served.
  EXPECT_NE(cached->body.find("first"), std::string::npos);
  auto reloaded = get("/session?name=s&reload_session_ini_file=Reload");
  ASSERT_TRUE(reloaded);
  EXPECT_NE(reloaded->body.find("secnd"), std::string::npos);

  // A file rewritten in the ordinary way is read again even without reload.
  write_session("s", session("third, longer"));
  auto rewritten = get("/session?name=s");
  ASSERT_TRUE(rewritten);
  EXPECT_NE(rewritten->body.find("third, longer"), std::string::npos);

  // And a deleted one is gone.
  fs::remove(file);
  auto removed = get("/session?name=s");
  ASSERT_TRUE(removed);
  // A session whose file has gone answers 404.
  EXPECT_EQ(removed->status, 404);
}

TEST_F(TrackServerTest, NotFoundForMissingSessionsAndEveryWayOut) {
  // Every file reachable by an escape holds SECRET, so a leak would show in a body.
  write_file(root_ / "outside.ini", genome_session({{"title=SECRET"}}));
  fs::create_directories(sessions_ / "sub");
  write_file(sessions_ / "sub" / "inner.ini", genome_session({{"title=SECRET"}}));
  // A link inside the sessions folder that points out of it, and a folder whose name ends in .ini.
  fs::create_symlink(root_ / "outside.ini", sessions_ / "link.ini");
  fs::create_directories(sessions_ / "folder.ini");
  ASSERT_EQ(::mkfifo((sessions_ / "fifo.ini").c_str(), 0600), 0);  // opening it could block a worker

  // Ways out: parent folders plain and percent-encoded, subfolders with either slash raw or
  // encoded, an absolute path, NUL and newline bytes, the link, the folder, the fifo, a 300-letter
  // name and direct paths to the files.
  const std::vector<std::string> targets = {
      "/session?name=missing", "/session?name=", "/session", "/session?name=../outside",
      "/session?name=..%2Foutside", "/session?name=%2E%2E%2Foutside", "/session?name=..",
      "/session?name=sub/inner", "/session?name=sub%2Finner", "/session?name=sub%5Cinner",
      "/session?name=sub\\inner", "/session?name=" + (root_ / "outside").string(),
      "/session?name=outside%00", "/session?name=x%0Ay", "/session?name=link", "/session?name=folder",
      "/session?name=fifo", "/session?name=" + std::string(300, 'a'),
      "/sessions/link.ini", "/wwwroot/sessions/", "/../outside.ini", "/session/../outside.ini",
  };
  for (const auto& target : targets) {
    auto start = Clock::now();
    auto res = get(target);
    ASSERT_TRUE(res) << target;
    EXPECT_EQ(res->status, 404) << target;
    EXPECT_EQ(res->body.find("SECRET"), std::string::npos) << target;
    // The time limit catches a request that would hang on the fifo.
    EXPECT_LT(Clock::now() - start, 5s) << target;
  }
  auto missing = get("/session?name=missing");
  // The quotes around the name must come back escaped.
  EXPECT_NE(missing->body.find("no session named &quot;missing&quot;"), std::string::npos);
}

TEST_F(TrackServerTest, PlusInANameIsKept) {
  // The workbench sends names unescaped, so "+" is part of the name.
  write_session("a+b", genome_session({{"title=plus"}}));
  auto res = get("/session?name=a+b");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_NE(res->body.find("plus"), std::string::npos);
}

TEST_F(TrackServerTest, SecondStartExitsAtOnceAndTheFirstKeepsServing) {
  auto start = Clock::now();
  // A second start on the same port with the same folder must exit with 0 and say that a server is
  // already running.
  ServerProcess second({"--port", std::to_string(server_.port), "--sessions", sessions_.string()});
  EXPECT_EQ(second.wait(), 0);
  EXPECT_LT(Clock::now() - start, 10s);
  EXPECT_NE(second.all_stdout().find("already running"), std::string::npos) << second.all_stdout();
  // The first server must still answer afterwards.
  expect_serving();
}

TEST_F(TrackServerTest, TellsItsSessionsFolderAndGivesWayOnlyToItsOwn) {
  const std::string served = fs::canonical(sessions_).string();
  auto res = get("/");
  ASSERT_TRUE(res);
  // The header and the page both give the canonical path, which is what a second start compares
  // against.
  EXPECT_EQ(res->get_header_value("X-Sessions-Folder"), served);
  EXPECT_NE(res->body.find("Sessions folder: <code>" + served + "</code>"), std::string::npos);

  // The same folder named another way is the same installation.
  ServerProcess same({"--port", std::to_string(server_.port), "--sessions", "sessions/"}, root_);
  EXPECT_EQ(same.wait(), 0) << same.drain_stderr();

  fs::create_directories(root_ / "other sessions");
  // A different folder on the same port exits with 1, and the message names both canonical
  // folders.
  ServerProcess other({"--port", std::to_string(server_.port), "--sessions", (root_ / "other sessions").string()});
  EXPECT_EQ(other.wait(), 1);
  const std::string error = other.drain_stderr();
  EXPECT_NE(error.find("port " + std::to_string(server_.port) + " is used by another track_server, which serves " +
                       served + ", not " + fs::canonical(root_ / "other sessions").string()),
            std::string::npos)
      << error;
  expect_serving();
}

TEST_F(TrackServerTest, OversizeRequestsAreRefused) {
  std::string many_headers = "GET / HTTP/1.1\r\nHost: x\r\n";
  // 100000 short headers add up to far more than one request should carry.
  for (int i = 0; i < 100000; ++i) many_headers += "X-" + std::to_string(i) + ": v\r\n";
  many_headers += "\r\n";
  struct Case {
    const char* what;
    std::string request;
    std::string status;  // empty: any refusal, a 4xx answer or a closed connection
  };
  const std::vector<Case> cases = {
      {"long request line", "GET /session?name=" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", "414"},
      {"long header line", "GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(9000, 'a') + "\r\n\r\n", "400"},
      {"too many headers", many_headers, ""},
      {"large body", "POST /session HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n" + std::string(100000, 'b'), "413"},
  };
  for (const auto& c : cases) {
    // Each oversize request goes out on its own raw connection and the raw answer is returned.
    std::string answer = raw_exchange(server_.port, c.request);
    if (c.status.empty()) {
      // An empty answer from a closed connection passes too; only a 2xx status fails.
      EXPECT_EQ(answer.find("HTTP/1.1 2"), std::string::npos) << c.what;
    } else {
      // The first twelve characters hold "HTTP/1.1 " and the three-digit status.
      EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 " + c.status) << c.what;
    }
  }
  expect_serving();
}

TEST_F(TrackServerTest, MalformedRequestsDoNotHurtTheServer) {
  const std::vector<std::string> requests = {
      "garbage\r\n\r\n",
      std::string("\x00\x01\x02\xff\xfe GET / \r\n\r\n", 16),
      "GET\r\n\r\n",
      "GET / HTTP/1.1\r\nNo colon here\r\n\r\n",
      "GET / HTTP/1.1\r\nContent-Length: -5\r\n\r\n",
      "GET / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n",
      "POST /session HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nxx\r\n",
      "GET /session?name=%ZZ%%%2 HTTP/1.1\r\nHost: x\r\n\r\n",
      "GET / HTTP/1.1\r\nHost: x\r\nRange: bytes=999999-1,-7,abc\r\n\r\n",
      "GET / HTTP/1.1\r\nHost:",  // cut off in the middle
  };
  // The answers are ignored; each exchange is limited to three seconds and only the server's
  // survival is checked after the loop.
  for (const auto& r : requests) raw_exchange(server_.port, r, 3s);
  expect_serving();
}

TEST_F(TrackServerTest, AStalledClientDoesNotBlockOthers) {
  // The request stops partway through the headers and the connection stays open until the
  // three-second limit.
  std::thread stalled([&] { raw_exchange(server_.port, "GET /session?name=x HTTP/1.1\r\nHo", 3s); });
  // Gives the stalled client time to connect before the timed request.
  std::this_thread::sleep_for(100ms);
  auto start = Clock::now();
  expect_serving();
  EXPECT_LT(Clock::now() - start, 2s);
  stalled.join();
}

TEST_F(TrackServerTest, BinaryAndHugeSessionFilesAreAnsweredPromptly) {
  std::string binary;
  // The first byte is zero, a NUL, which the reader takes as the mark of binary data.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) & 0xFF);
  write_session("binary", binary);
  // Control bytes, an escape sequence and invalid UTF-8 in otherwise valid text.
  write_session("control", "[session]\r\ntype=genome\x01\x1b[31m\xff\xfe\r\n[track1]\r\ntitle=\x80\xc3\x28\r\n");
  {
    // 100 MB of well-formed tracks, much more than is worth reading.
    std::ofstream out(sessions_ / "huge.ini", std::ios::binary);
    out << "[session]\r\ntype=genome\r\n[genome]\r\nnum_tracks=1000000\r\nregion=chr1:1-1000\r\n";
    std::string block;
    // The block grows until it holds at least 1 MiB, so 100 copies make at least 100 MiB.
    for (int i = 1; block.size() < (1 << 20); ++i)
      block += "[track" + std::to_string(i) + "]\r\ntitle=t\r\ntype=signal\r\nsrc_filename=C:\\a\\b.bar\r\n";
    for (int i = 0; i < 100; ++i) out << block;
  }
  ASSERT_GE(fs::file_size(sessions_ / "huge.ini"), 100u << 20);

  struct Case {
    const char* name;
    int status;
    const char* expected;
  };
  // Binary data is refused with 422; bad bytes come back as the replacement character; the huge
  // file is read only in part.
  for (const Case& c : {Case{"binary", 422, "binary data"}, Case{"control", 200, "\xef\xbf\xbd"},
                        Case{"huge", 200, "only its first part was read"}}) {
    // Each file is asked for both from the cache and with a forced reload.
    for (const char* suffix : {"", "&reload_session_ini_file=Reload"}) {
      auto start = Clock::now();
      auto res = get(std::string("/session?name=") + c.name + suffix);
      ASSERT_TRUE(res) << c.name;
      EXPECT_LT(Clock::now() - start, 5s) << c.name;
      EXPECT_EQ(res->status, c.status) << c.name;
      EXPECT_NE(res->body.find(c.expected), std::string::npos) << c.name;
      // None of the raw bytes 0x01, ESC, 0xFF or 0xFE may reach the body.
      EXPECT_EQ(res->body.find_first_of(std::string("\x01\x1b\xff\xfe", 4)), std::string::npos) << c.name;
    }
  }
  expect_serving();
}

TEST(TrackServerStart, PortHeldByAnotherProgramIsAnErrorNotASecondStart) {
  // A listener that never answers HTTP.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), len), 0);
  ASSERT_EQ(::listen(fd, 8), 0);
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);

  // The port holder never answers HTTP, so the server must fail with 1 instead of treating it as
  // its own running copy.
  ServerProcess server({"--port", std::to_string(ntohs(addr.sin_port)), "--sessions", "."});
  EXPECT_EQ(server.wait(), 1);
  EXPECT_NE(server.drain_stderr().find("in use by another program"), std::string::npos);
  ::close(fd);
}

TEST(TrackServerStart, DefaultSessionsFolderIsBelowTheWorkingFolder) {
  fs::path root = make_temp_dir();
  fs::create_directories(root / "wwwroot" / "sessions");
  write_file(root / "wwwroot" / "sessions" / "here.ini", genome_session({{"title=found below cwd"}}));
  {
    // No arguments and root as the working folder: the server must find wwwroot/sessions below it.
    Running server = start_server({}, root);
    httplib::Client client("127.0.0.1", server.port);
    auto res = client.Get("/session?name=here");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("found below cwd"), std::string::npos);
    // A clean stop must exit with 0.
    EXPECT_EQ(server.process->stop(), 0) << server.process->drain_stderr();
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace track_server_test
