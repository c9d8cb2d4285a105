#include "sdk/skyvar/http/curl_transport.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_dir.hpp"

namespace sdk::http {
namespace {

using namespace std::chrono_literals;

// A TCP server on 127.0.0.1 that hands each connection to `serve` (on a
// thread of its own) and closes it afterwards: for servers that misbehave
// in ways a real HTTP server library will not.
class RawServer {
 public:
  explicit RawServer(std::function<void(int fd)> serve) : serve_(std::move(serve)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(listen_, 8) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      throw std::runtime_error("cannot listen");
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] {
      for (;;) {
        int fd = ::accept(listen_, nullptr, nullptr);
        if (fd < 0) return;
        if (stopping_) {
          ::close(fd);
          return;
        }
        workers_.emplace_back([this, fd] {
          serve_(fd);
          ::close(fd);
        });
      }
    });
  }
  ~RawServer() {
    stopping_ = true;
    ::shutdown(listen_, SHUT_RDWR);
    ::close(listen_);
    acceptor_.join();
    for (auto& w : workers_) w.join();
  }

  std::string URL() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v1/x"; }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  std::function<void(int)> serve_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::vector<std::thread> workers_;
};

void Send(int fd, const std::string& text) {
  (void)::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

// Reads until the end of the request head.
void ReadHead(int fd) {
  std::string seen;
  char c;
  while (seen.find("\r\n\r\n") == std::string::npos && ::recv(fd, &c, 1, 0) == 1) seen += c;
}

Request Get(const std::string& url) {
  Request request;
  request.URL = url;
  return request;
}

std::string FailureOf(CurlTransport& transport, const std::string& url) {
  try {
    transport.RoundTrip(Get(url));
  } catch (const TransportError& e) {
    return e.what();
  }
  return "no failure";
}

TEST(CurlTransport, AServerThatNeverAnswersIsLeftAfterTheStallLimit) {
  // Accepts, reads the request, and never says a word until the test ends.
  std::atomic<bool> done{false};
  RawServer silent([&](int fd) {
    ReadHead(fd);
    while (!done) std::this_thread::sleep_for(10ms);
  });
  CurlTransport transport(TransportLimits{.stall = 700ms});
  auto start = std::chrono::steady_clock::now();
  std::string failure = FailureOf(transport, silent.URL());
  auto waited = std::chrono::steady_clock::now() - start;
  done = true;
  EXPECT_EQ(failure, "Get \"" + silent.URL() + "\": no data from " + silent.Host() + " for 700 milliseconds");
  EXPECT_LT(waited, 5s);
}

TEST(CurlTransport, TheHttpTimeOutBoundsTheWholeRequest) {
  std::atomic<bool> done{false};
  RawServer silent([&](int fd) {
    ReadHead(fd);
    while (!done) std::this_thread::sleep_for(10ms);
  });
  CurlTransport transport;
  transport.SetTotalTimeout(1s);
  auto start = std::chrono::steady_clock::now();
  std::string failure = FailureOf(transport, silent.URL());
  auto waited = std::chrono::steady_clock::now() - start;
  done = true;
  EXPECT_EQ(failure, "Get \"" + silent.URL() + "\": no complete answer from " + silent.Host() +
                         " within 1 seconds (the HTTP time-out)");
  EXPECT_LT(waited, 5s);
}

TEST(CurlTransport, ASlowAnswerThatKeepsMovingIsNotCut) {
  const std::string body(12, 'x');
  RawServer trickle([&](int fd) {
    ReadHead(fd);
    Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
    // Two seconds in all, never more than a quarter of the stall limit without a byte.
    for (char c : body) {
      std::this_thread::sleep_for(170ms);
      Send(fd, std::string(1, c));
    }
  });
  CurlTransport transport(TransportLimits{.stall = 700ms});
  Response r = transport.RoundTrip(Get(trickle.URL()));
  EXPECT_EQ(r.StatusCode, 200);
  EXPECT_EQ(r.Body, body);
}

TEST(CurlTransport, AnAnswerPastTheSizeLimitIsRefused) {
  RawServer big([&](int fd) {
    ReadHead(fd);
    Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + std::string(5000, 'x'));
  });
  CurlTransport transport(TransportLimits{.maxBody = 1000});
  EXPECT_EQ(FailureOf(transport, big.URL()),
            "Get \"" + big.URL() + "\": the answer from " + big.Host() + " is larger than 1000 bytes");
}

TEST(CurlTransport, SslCertFileChoosesTheTrustedCertificates) {
  testsupport::TempDir dir;
  const std::string key = dir.path() + "/key.pem", cert = dir.path() + "/cert.pem";
  std::string make =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -keyout " +
      key + " -out " + cert + " >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl command to make a certificate";
  httplib::SSLServer server(cert.c_str(), key.c_str());
  server.Get("/v1/x",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "text/plain"); });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread loop([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);
  const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/v1/x";

  testsupport::ScopedEnv env;
  env.Set("NO_PROXY", "127.0.0.1");
  env.Unset("SSL_CERT_DIR");
  CurlTransport transport;
  env.Set("SSL_CERT_FILE", dir.path() + "/missing.pem");
  EXPECT_NE(FailureOf(transport, url), "no failure") << "a certificate outside the trust store";
  env.Set("SSL_CERT_FILE", cert);
  EXPECT_EQ(transport.RoundTrip(Get(url)).Body, "{}");
  env.Unset("SSL_CERT_FILE");
  // A directory of certificates named by their hashes, as OpenSSL looks them up.
  const std::string certs = dir.path() + "/certs";
  ASSERT_EQ(std::system(("mkdir " + certs + " && cp " + cert + " " + certs + "/ && openssl rehash " + certs +
                         " >/dev/null 2>&1")
                            .c_str()),
            0);
  env.Set("SSL_CERT_DIR", certs);
  EXPECT_EQ(transport.RoundTrip(Get(url)).Body, "{}");

  server.stop();
  loop.join();
}

}  // namespace
}  // namespace sdk::http
