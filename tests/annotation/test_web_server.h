#pragma once
// A web server on 127.0.0.1 for the tests: serves a mirror folder under
// /netaffx/ to one account (HTTP basic authentication), with the faults of
// real servers on the files named. Runs on its own thread from construction
// to destruction.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace korvan::testing {

struct ServedFaults {
  std::string cutOff;  // promises a megabyte, stops after 64 KiB
  // Sent without a length, the end of the body marked only by the
  // connection closing: whole, or only the first half.
  std::vector<std::string> withoutLength;
  std::vector<std::string> halfWithoutLength;
};

class TestWebServer {
 public:
  TestWebServer(std::string mirrorFolder, std::string identifier, std::string password,
                ServedFaults faults);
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
