#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 for tests: serves fixed bodies by path, can be told to
// hang on a path (accept and never answer), and records the paths it was asked for.
// It runs on its own thread, so a test may block (or wait for a child process) while it serves.
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tnb::test {

class LoopbackHttpServer {
 public:
  LoopbackHttpServer();  // binds an ephemeral port and starts serving
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string baseUrl() const;

  void serve(const std::string& path, const std::string& body,
             const std::string& contentType = "text/plain", int status = 200);
  // Requests for this path are accepted but never answered (until the server stops).
  void hang(const std::string& path);
  // Paths requested so far, in order (without query strings removed).
  std::vector<std::string> requests() const;

 private:
  struct Reply {
    int status;
    std::string contentType;
    std::string body;
  };
  void run();
  void handle(int client);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::set<std::string> hanging_;
  std::vector<std::string> requests_;
  std::vector<int> heldClients_;
  std::thread thread_;
};

}  // namespace tnb::test
