#include "test_web_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

namespace korvan::testing {

namespace {

// Standard Base64 with = padding, as Basic authentication needs. Bytes are shifted into value and
// each full 6-bit group is emitted, so only its low bits are ever read. One byte, for example,
// moves bits from -6 to 2 and emits its top six bits. The final step shifts the two bits left over
// into one more digit, and two = make four characters.
std::string Base64(const std::string& text) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned value = 0;
  int bits = -6;
  for (const unsigned char c : text) {
    value = (value << 8) + c;
    bits += 8;
    while (bits >= 0) {
      out.push_back(digits[(value >> bits) & 0x3F]);
      bits -= 6;
    }
  }
  if (bits > -6) out.push_back(digits[((value << 8) >> (bits + 8)) & 0x3F]);
  while (out.size() % 4 != 0) out.push_back('=');
  return out;
}

bool Names(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The bytes, then the connection closes: a client cannot tell whether that
// was all.
void SendWithoutLength(httplib::Response& response, std::string bytes) {
  response.set_content_provider(
      "application/octet-stream", [bytes](std::size_t offset, httplib::DataSink& sink) {
        // The offset check stops a repeated call from writing past the end.
        if (offset < bytes.size()) sink.write(bytes.data() + offset, bytes.size() - offset);
        sink.done();
        return true;
      });
}

}  // namespace

TestWebServer::TestWebServer(std::string mirrorFolder, std::string identifier,
                             std::string password, ServedFaults faults)
    : server_(std::make_unique<httplib::Server>()) {
  const std::string expected = "Basic " + Base64(identifier + ":" + password);
  server_->Get(R"(/netaffx/([^/]+))", [=, this](const httplib::Request& request,
                                                httplib::Response& response) {
    // Counted before the password check, so refused requests are included.
    ++requests_;
    if (request.get_header_value("Authorization") != expected) {
      response.status = 401;
      response.set_header("WWW-Authenticate", "Basic realm=\"NetAffx\"");
      response.set_content("refused", "text/plain");
      return;
    }
    const std::string name = request.matches[1];
    if (name == faults.cutOff) {
      // Promises a megabyte and stops after the first 64 KiB.
      response.set_content_provider(
          1 << 20, "application/octet-stream",
          [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            // The declared length is 1 MiB, but the provider fails once 64 KiB has been written,
            // so the connection drops with the rest still owed.
            if (offset >= (1u << 16)) return false;
            const std::string block(1u << 16, 'x');
            sink.write(block.data(), block.size());
            return true;
          });
      return;
    }
    std::ifstream in(mirrorFolder + name, std::ios::binary);
    // A file not in the mirror gets 404, which the tests rely on for Missing.bpmap.
    if (!in) {
      response.status = 404;
      return;
    }
    std::ostringstream content;
    content << in.rdbuf();
    std::string bytes = content.str();
    if (Names(faults.halfWithoutLength, name)) {
      // Half is bytes.size() / 2, rounded down, the same number the test derives from the file
      // size.
      SendWithoutLength(response, bytes.substr(0, bytes.size() / 2));
    } else if (Names(faults.withoutLength, name)) {
      SendWithoutLength(response, std::move(bytes));
    } else {
      response.set_content(bytes, "application/octet-stream");
    }
  });
  // One request a connection: a body without a length then ends as soon as
  // it is sent, not when the idle connection times out.
  server_->set_keep_alive_max_count(1);
  // A non-positive result means binding failed, and then no thread starts.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Stopping works only once the loop runs.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestWebServer::~TestWebServer() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string TestWebServer::baseAddress() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/netaffx/";
}

}  // namespace korvan::testing
