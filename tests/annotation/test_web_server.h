#pragma once
// A web server on 127.0.0.1 for the tests: serves a mirror folder under
// /netaffx/ to one account (HTTP basic authentication), and stops half way
// through one file. Runs on its own thread from construction to
// destruction.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace korvan::testing {

class TestWebServer {
 public:
  TestWebServer(std::string mirrorFolder, std::string identifier, std::string password,
                std::string cutOffFile);
  ~TestWebServer();

  // "http://127.0.0.1:PORT/netaffx/"
  std::string baseAddress() const;
  int requests() const { return requests_; }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = -1;
  std::atomic<int> requests_{0};
};

}  // namespace korvan::testing
