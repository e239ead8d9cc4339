// The genome view page and the show request, against the built program.
#include <gtest/gtest.h>
#include <httplib.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "bar_writer.h"
#include "server_fixture.h"
#include "token_file.h"

namespace track_server_test {
namespace {

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search resumes one character after each match, so overlapping matches count: "aa" occurs
  // twice in "aaa".
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string read_file(const fs::path& path) {
  std::ostringstream out;
  out << std::ifstream(path, std::ios::binary).rdbuf();
  return out.str();
}

// Where the server of that sessions folder on the port keeps its show token
// (the test's XDG_RUNTIME_DIR is set by CTest).
std::string token_path(int port, const fs::path& sessions) {
  // fs::canonical throws if the sessions folder does not exist; when token_file_path gives no
  // path, the result is "".
  return track_server::token_file_path(port, fs::canonical(sessions).string()).value_or("");
}

std::string signal_file(std::vector<BarPoint> chr1) {
  BarSpec spec;
  // chr2's single point at position 1 with value 50 is what the chr2 region request later looks
  // for.
  spec.sequences = {{"chr1", std::move(chr1), {}}, {"chr2", {{1, 50.0f}}, {}}};
  return bar_bytes(spec);
}

class GenomePageTest : public TrackServerTest {
 protected:
  void SetUp() override {
    TrackServerTest::SetUp();
    bar_ = root_ / "data" / "ip signal.bar";
    fs::create_directories(bar_.parent_path());
    // Signal points at 100, 500 and 2000; the file name has a space, and the session also points
    // at a file that is not BAR, a file that does not exist and a gene track.
    write_file(bar_, signal_file({{100, 1.0f}, {500, 3.0f}, {2000, 9.0f}}));
    write_file(root_ / "data" / "bad.bar", "not a signal file");
    session_ = genome_session({
        {"title=IP <signal>", "type=signal", "src_filename=" + bar_.string()},
        {"title=bad", "type=signal", "src_filename=" + (root_ / "data" / "bad.bar").string()},
        {"title=gone", "type=signal", "src_filename=" + (root_ / "data" / "gone.bar").string()},
        {"title=gene", "type=gene", "src_filename=/genomes/hg18/refGene.txt"},
    });
    write_session("view", session_);
  }

  // The address goes in a plain-text POST body; with an empty auth the Authorization header is
  // left out entirely rather than sent empty.
  httplib::Result show(const std::string& url, const std::string& auth) {
    httplib::Client client("127.0.0.1", server_.port);
    client.set_read_timeout(10);
    httplib::Headers headers;
    if (!auth.empty()) headers.emplace("Authorization", auth);
    return client.Post("/show", headers, url, "text/plain");
  }

  std::string token() {
    std::string text = read_file(token_path(server_.port, sessions_));
    // The token is the file's first line, without the newline.
    return text.substr(0, text.find('\n'));
  }

  fs::path bar_;
  std::string session_;
};

TEST_F(GenomePageTest, DrawsSignalTracksAndSaysWhyOthersAreNot) {
  auto res = get("/session?name=view");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  const std::string& page = res->body;
  // Only the good signal file gives a polyline; the bad and the missing files each show a "Not
  // drawn" reason in place of their track.
  EXPECT_EQ(count(page, "<polyline class=\"signal\""), 1u);
  for (const char* expected : {
           "IP &lt;signal&gt;", ">3</text>", "Not drawn: it is not a BAR file", "Not drawn: the file is missing",
           "Not drawn: the file is missing",
           // Zoom out and pan right of chr1:1-1000, the first clamped at 1.
           "href=\"/session?name=view&amp;region=chr1%3A1-3000\"",
           "href=\"/session?name=view&amp;region=chr1%3A501-1500\"",
           "<script src=\"/static/live.js\"></script>"})
    EXPECT_NE(page.find(expected), std::string::npos) << expected;
  EXPECT_EQ(page.find(">9</text>"), std::string::npos);  // the point at 2000 lies outside chr1:1-1000
  EXPECT_EQ(count(page, "<script"), 1u);  // the served file only, nothing inline
  // The policy limits scripts to the server's own origin, which is why the page holds no inline
  // script.
  EXPECT_NE(res->get_header_value("Content-Security-Policy").find("script-src 'self'"), std::string::npos);

  auto script = get("/static/live.js");
  ASSERT_TRUE(script);
  EXPECT_EQ(script->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
  // The page's only script must be served as JavaScript and must open an EventSource on /events,
  // the stream the show tests use.
  EXPECT_NE(script->body.find("EventSource('/events')"), std::string::npos);
}

TEST_F(GenomePageTest, RegionOfTheAddressIsShownAndTheSessionFileStaysAsItIs) {
  // The colon arrives encoded as %3A; chr1:1501-2500 holds only the point at 2000, so one polyline
  // is still drawn.
  auto moved = get("/session?name=view&region=chr1%3A1501-2500");
  ASSERT_TRUE(moved);
  EXPECT_NE(moved->body.find("value=\"chr1:1501-2500\""), std::string::npos);
  EXPECT_EQ(count(moved->body, "<polyline class=\"signal\""), 1u);  // the point at 2000

  auto other_chrom = get("/session?name=view&region=chr2:1-10");
  ASSERT_TRUE(other_chrom);
  EXPECT_NE(other_chrom->body.find(">50</text>"), std::string::npos);

  // A region whose start is after its end is refused with a message, and the page falls back to
  // chr1:1-1000.
  auto nonsense = get("/session?name=view&region=chr1:9-3");
  ASSERT_TRUE(nonsense);
  EXPECT_NE(nonsense->body.find("is not of the form chr1:1000-5000"), std::string::npos);
  EXPECT_NE(nonsense->body.find("value=\"chr1:1-1000\""), std::string::npos);

  // After all the region requests, the session file must be byte for byte what SetUp wrote.
  EXPECT_EQ(read_file(sessions_ / "view.ini"), session_);
}

TEST_F(GenomePageTest, RewrittenSignalFileIsReadAgain) {
  const std::string target = "/session?name=view&region=chr1:1-3000";
  auto before = get(target);
  ASSERT_TRUE(before);
  EXPECT_NE(before->body.find(">9</text>"), std::string::npos);
  // The session is untouched and only the signal file changes, so the new values can come only
  // from reading the file again.
  write_file(bar_, signal_file({{100, 1.0f}, {2000, 42.0f}, {2500, -4.0f}}));
  auto after = get(target);
  ASSERT_TRUE(after);
  EXPECT_NE(after->body.find(">42</text>"), std::string::npos);
  EXPECT_NE(after->body.find(">-4</text>"), std::string::npos);
}

// Every track kind of a genome database beside a signal; damaged files say
// what is wrong in their track's place and the page is still drawn.
TEST_F(GenomePageTest, GenomeTracksAreDrawnAndBadFilesSayWhyInTheirPlace) {
  const fs::path db = root_ / "genome";
  fs::create_directories(db / "cons");
  // Twelve columns with a zero-based start of 99, which the title shows as chr1:100-400; bad.bed12
  // has only eight columns.
  write_file(db / "genes.bed12", "chr1\t99\t400\tGA\t0\t+\t150\t350\t0\t2\t100,101,\t0,200,\n");
  write_file(db / "bad.bed12", "chr1\t99\t400\tGA\t0\t+\t150\t350\n");
  write_file(db / "cons" / "chr1.cs", std::string(1000, '\x32'));
  write_file(db / "chrlist.txt", "chr1\nchr2\n");
  write_file(db / "chrlen.txt", "1000\n2000\n");
  write_file(db / "chr1.sq", std::string(1000, 'A'));
  // chrlen.txt says chr2 has 2000 bases but chr2.sq holds 700, which gives the cut-short message
  // for chr2.
  write_file(db / "chr2.sq", std::string(700, 'C'));
  write_session("genome", genome_session({
      {"title=peaks", "type=signal", "src_filename=" + bar_.string()},
      {"title=gene", "type=gene", "src_filename=" + (db / "genes.bed12").string()},
      {"title=old genes", "type=gene", "src_filename=" + (db / "bad.bed12").string()},
      {"title=conservation", "type=conservation", "file_path=" + (db / "cons").string()},
      {"title=DNA", "type=nucleotide", "file_path=" + db.string() + "/"},
  }));

  auto res = get("/session?name=genome");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  for (const char* drawn : {"<polyline class=\"signal\"", "<g class=\"gene\"><title>GA chr1:100-400 (+)",
                            "<polyline class=\"conservation\"", "<polyline class=\"gc\"",
                            "Not drawn: line 1 has 8 columns; a gene line has 12."})
    EXPECT_NE(res->body.find(drawn), std::string::npos) << drawn;
  EXPECT_EQ(count(res->body, "drawn above"), 4u);

  // The cut-short reason shows both in the panel and in the table, while genes and conservation
  // say plainly that chr2 has none.
  auto chr2 = get("/session?name=genome&region=chr2:1-100");
  ASSERT_TRUE(chr2);
  EXPECT_EQ(chr2->status, 200);
  // In the panel and in the table.
  EXPECT_EQ(count(chr2->body, "Not drawn: chr2.sq is cut short: it holds 700 of the 2,000 bases"), 2u);
  EXPECT_NE(chr2->body.find("No genes in this region."), std::string::npos);
  EXPECT_NE(chr2->body.find("No conservation scores for chr2 in this folder."), std::string::npos);

  // A mended file is read again, though the session is unchanged.
  write_file(db / "chr2.sq", std::string(2000, 'C'));
  // Only chr2.sq has changed since the last request, so the page must read it again to drop the
  // message and draw the bases.
  auto mended = get("/session?name=genome&region=chr2:1-100");
  ASSERT_TRUE(mended);
  EXPECT_EQ(mended->body.find("cut short"), std::string::npos);
  EXPECT_NE(mended->body.find("class=\"b-c\">C</text>"), std::string::npos);
}

TEST_F(GenomePageTest, ShowRequestReachesTheOpenPageOnlyWithTheToken) {
  struct stat st {};
  ASSERT_EQ(::stat(token_path(server_.port, sessions_).c_str(), &st), 0);
  // The token file may be read and written only by its owner.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string good = "Bearer " + token();
  const std::string url = "http://127.0.0.1:" + std::to_string(server_.port) +
                          "/session?name=view&reload_session_ini_file=Reload";

  // Without a page nothing can show it; the workbench then opens a window.
  auto none = show(url, good);
  ASSERT_TRUE(none);
  // 404 means no open page is listening for events.
  EXPECT_EQ(none->status, 404);

  // Another site's page may not listen.
  std::string foreign = raw_exchange(server_.port, "GET /events HTTP/1.0\r\nOrigin: http://example.org\r\n\r\n");
  // rfind with position 0 checks only the start, so the response must begin with the 403 status
  // line.
  EXPECT_EQ(foreign.rfind("HTTP/1.1 403", 0), 0u) << foreign.substr(0, 40);

  EventStream page(server_.port);
  // Waiting for "retry:" confirms the server has registered this page before any show request is
  // sent.
  ASSERT_TRUE(page.wait_for("retry:"));
  struct Refused {
    std::string auth;
    std::string url;
    int status;
  };
  const std::string wrong = "Bearer " + std::string(64, '0');
  // Missing, wrong or extended Bearer tokens and other schemes get 403; with the right token,
  // addresses of another host or port, addresses with embedded newlines and javascript: addresses
  // get 400.
  for (const Refused& r : {Refused{"", url, 403}, Refused{wrong, url, 403}, Refused{good + "0", url, 403},
                           Refused{"Basic " + token(), url, 403},
                           Refused{good, "http://example.org/session?name=view", 400},
                           Refused{good, "http://127.0.0.1:1/session?name=view", 400},
                           Refused{good, "/session?name=view\n\nevent: show\ndata: http://example.org/", 400},
                           Refused{good, "javascript:alert(1)", 400}}) {
    auto res = show(r.url, r.auth);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, r.status) << r.auth << " " << r.url;
  }
  // None of the refused requests may have reached the open page.
  EXPECT_EQ(page.received().find("event: show"), std::string::npos);

  auto shown = show(url, good);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->status, 200);
  // The absolute address reaches the page only as its path and query, ending with a blank line.
  EXPECT_TRUE(page.wait_for("event: show\ndata: /session?name=view&reload_session_ini_file=Reload\n\n"))
      << page.received();
}

TEST_F(GenomePageTest, NewestOpenPageTakesTheAddress) {
  const std::string good = "Bearer " + token();
  EventStream older(server_.port);
  ASSERT_TRUE(older.wait_for("retry:"));
  EventStream newer(server_.port);
  ASSERT_TRUE(newer.wait_for("retry:"));
  auto res = show("/session?name=view", good);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_TRUE(newer.wait_for("data: /session?name=view\n"));
  // Only the most recently opened page receives the address.
  EXPECT_EQ(older.received().find("event: show"), std::string::npos);

  // A newer page that went away is passed over.
  {
    // The block closes this stream, so the next show must pass over it and reach newer.
    EventStream gone(server_.port);
    ASSERT_TRUE(gone.wait_for("retry:"));
  }
  res = show("/session?name=view&region=chr1:1-10", good);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_TRUE(newer.wait_for("region=chr1:1-10"));
}

TEST(TrackServerToken, FileIsRemovedWhenTheServerStops) {
  fs::path root = make_temp_dir();
  Running server = start_server({"--sessions", root.string()});
  const std::string path = token_path(server.port, root);
  EXPECT_TRUE(fs::exists(path));
  // A normal stop returns 0, and the server removes its token file as it exits.
  EXPECT_EQ(server.process->stop(), 0) << server.process->drain_stderr();
  EXPECT_FALSE(fs::exists(path));
  fs::remove_all(root);
}

}  // namespace
}  // namespace track_server_test
