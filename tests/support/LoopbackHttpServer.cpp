/*
 * Answers HTTP requests with canned replies from one background thread. That thread takes clients
 * one at a time and finishes with each before accepting the next. Tests fill the reply table and
 * read the request log from their own threads, so one mutex guards both. Paths are looked up per
 * request, so replies can be added while the server runs.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tnb::test {

LoopbackHttpServer::LoopbackHttpServer() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listenFd_ < 0) throw std::runtime_error("socket");
  int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname reads the choice back below.
  addr.sin_port = 0;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 16) != 0)
    throw std::runtime_error("bind/listen");
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, because the loop needs the listening socket.
  thread_ = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stopping_ = true;
  // Joining comes before the closes, since the thread still uses the listening socket and may add
  // held clients until it ends.
  thread_.join();
  ::close(listenFd_);
  for (int fd : heldClients_) ::close(fd);
}

std::string LoopbackHttpServer::baseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackHttpServer::serve(const std::string& path, const std::string& body,
                               const std::string& contentType, int status) {
  std::lock_guard<std::mutex> lock(mutex_);
  replies_[path] = Reply{status, contentType, body};
}

void LoopbackHttpServer::hang(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  hanging_.insert(path);
}

std::vector<std::string> LoopbackHttpServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void LoopbackHttpServer::run() {
  while (!stopping_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 50 ms limit lets the loop notice stopping_ when no client connects.
    if (::poll(&p, 1, 50) <= 0) continue;
    int client = ::accept(listenFd_, nullptr, nullptr);
    if (client >= 0) handle(client);
  }
}

void LoopbackHttpServer::handle(int client) {
  std::string request;
  char buf[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    pollfd p{client, POLLIN, 0};
    // A client that stays silent for 2 seconds is handled with whatever has arrived.
    if (::poll(&p, 1, 2000) <= 0) break;
    ssize_t n = ::recv(client, buf, sizeof buf, 0);
    if (n <= 0) break;
    request.append(buf, static_cast<size_t>(n));
  }
  std::string path;
  const auto sp1 = request.find(' ');
  const auto sp2 = sp1 == std::string::npos ? sp1 : request.find(' ', sp1 + 1);
  // "GET /a?x=1 HTTP/1.1" gives "/a?x=1"; without two spaces the path stays empty.
  if (sp2 != std::string::npos) path = request.substr(sp1 + 1, sp2 - sp1 - 1);

  Reply reply{404, "text/plain", "not found"};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(path);
    // Lookups ignore the query, so "/a?x=1" finds "/a", while the log keeps the full path.
    std::string bare = path.substr(0, path.find('?'));
    if (hanging_.count(bare)) {
      // The socket stays open, so the client sees no reply and no close until the destructor runs.
      heldClients_.push_back(client);
      return;
    }
    auto it = replies_.find(bare);
    if (it != replies_.end()) reply = it->second;
  }
  std::string head = "HTTP/1.0 " + std::to_string(reply.status) + (reply.status == 200 ? " OK" : " Error") +
                     "\r\nContent-Type: " + reply.contentType +
                     "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                     "\r\nConnection: close\r\n\r\n";
  std::string all = head + reply.body;
  size_t sent = 0;
  while (sent < all.size()) {
    // send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a vanished client
    // into an error instead of a SIGPIPE.
    ssize_t n = ::send(client, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  ::shutdown(client, SHUT_WR);
  ::close(client);
}

}  // namespace tnb::test
