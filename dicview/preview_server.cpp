// The preview's HTTP server: the page's files and the /api/ answers, only to requests that name
// the address served or localhost, with headers that keep the page's content to itself.
#include "dicview/preview_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <new>
#include <string>
#include <thread>

#include "common/message.h"
#include "dicview/dicview.h"
#include "dicview/output.h"
#include "dicview/preview_api.h"
#include "dicview/web_assets.h"

namespace dicview {

// No request the preview answers has a body; a larger one is refused unread.
static constexpr size_t MaxRequestBody = 64 * 1024;

// The name a Host header gives ("localhost" of "localhost:8080", "::1" of "[::1]:8080").
static std::string host_name(const std::string& host) {
  if (!host.empty() && host[0] == '[') {
    size_t end = host.find(']');
    return end == std::string::npos ? host : host.substr(1, end - 1);
  }
  size_t colon = host.find(':');
  return colon == std::string::npos ? host : host.substr(0, colon);
}

static bool is_ip_address(const std::string& text) {
  unsigned char address[sizeof(struct in6_addr)];
  return inet_pton(AF_INET, text.c_str(), address) == 1 || inet_pton(AF_INET6, text.c_str(), address) == 1;
}

static bool equal_ignoring_case(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i) {
    char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (c != b[i]) return false;
  }
  return i == a.size() && b[i] == 0;
}

// A request must name the address served or localhost in its Host header, so that a web page
// elsewhere cannot reach the preview under a name of its own that it points to this computer.
// Served on every address (0.0.0.0 or ::), any address may be named, but still no other name.
static bool host_allowed(const std::string& host, const std::string& bind) {
  std::string name = host_name(host);
  if (name.empty()) return false;
  if (equal_ignoring_case(name, "localhost") || name == bind) return true;
  return (bind == "0.0.0.0" || bind == "::") && is_ip_address(name);
}

static void answer_json(httplib::Response& response, const ApiAnswer& answer) {
  response.status = answer.status;
  response.set_content(answer.json, "application/json; charset=utf-8");
}

static void refuse_method(const httplib::Request& request, httplib::Response& response) {
  response.set_header("Allow", "GET, HEAD");
  answer_json(response, api_error(405, "method " + request.method + " is not allowed: the preview only reads"));
}

// Answers one request in full: the page's files, the API, or an error.
static void respond(const httplib::Request& request, httplib::Response& response, const std::string& bind) {
  if (!host_allowed(request.get_header_value("Host"), bind)) {
    answer_json(response, api_error(403, "the Host header names neither the address served nor localhost"));
    return;
  }
  if (request.method != "GET" && request.method != "HEAD") {
    refuse_method(request, response);
    return;
  }
  for (size_t i = 0; i < WebAssetCount; ++i) {
    const WebAsset& asset = WebAssets[i];
    if (request.path == asset.path) {
      if (!request.params.empty()) {
        answer_json(response, api_error(400, request.path + " takes no parameter"));
      } else {
        response.set_content(reinterpret_cast<const char*>(asset.bytes), asset.size, asset.media_type);
      }
      return;
    }
  }
  ApiAnswer answer;
  if (!api_answer(request.path, request.params, answer)) answer = api_error(404, "no such page: " + request.path);
  answer_json(response, answer);
}

// The library listens with a backlog of 5 connections: the sixth of a burst (a browser opens six
// at once, and more come while the server starts) waits a second for its connection request to be
// sent again. The preview's server listens again, with the system's largest backlog.
class PreviewHttpServer : public httplib::Server {
 public:
  void widen_backlog() { ::listen(svr_sock_, SOMAXCONN); }
};

// Every answer, errors included, carries these.
static httplib::Headers common_headers() {
  return {
      {"Content-Security-Policy", "default-src 'self'"},
      {"X-Content-Type-Options", "nosniff"},
      {"Cache-Control", "no-store"},
  };
}

static void configure(httplib::Server& server, const std::string& bind) {
  // Only SO_REUSEADDR: with the library's SO_REUSEPORT a second preview could share the port of
  // the first, and each would answer part of the requests.
  server.set_socket_options([](socket_t socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Small answers go out at once, not after the client's delayed acknowledgement.
  server.set_tcp_nodelay(true);
  server.set_default_headers(common_headers());
  server.set_payload_max_length(MaxRequestBody);
  server.set_pre_routing_handler([bind](const httplib::Request& request, httplib::Response& response) {
    try {
      respond(request, response, bind);
    } catch (const FatalError&) {
      answer_json(response, api_error(500, "the dictionary cannot be read here (see the server's messages)"));
    } catch (const std::bad_alloc&) {
      answer_json(response, api_error(500, "out of memory"));
    }
    return httplib::Server::HandlerResponse::Handled;
  });
  // Requests the library itself refuses get a JSON error too: a method it does not know the
  // preview's 405, anything else (a malformed request, a body too large) the library's status.
  server.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
    if (!response.body.empty()) return;
    if (response.status == 400 && !request.method.empty() && request.method != "GET" && request.method != "HEAD") {
      refuse_method(request, response);
    } else {
      answer_json(response, api_error(response.status, "the request cannot be answered (HTTP status " +
                                                           std::to_string(response.status) + ")"));
    }
  });
}

// The address as a URL writes it: an IPv6 address in brackets.
static std::string url_host(const std::string& bind) {
  return bind.find(':') != std::string::npos ? "[" + bind + "]" : bind;
}

int run_preview_server(const std::string& files, const ServeAddress& address) {
  PreviewHttpServer server;
  configure(server, address.bind);
  // SIGINT and SIGTERM are taken by one thread that stops the server; every other thread,
  // the server's own included, blocks them.
  sigset_t stop_signals, previous;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, &previous);
  // A browser that goes away in the middle of an answer must not end the server.
  ::signal(SIGPIPE, SIG_IGN);

  int port = address.port;
  if (port == 0) {
    port = server.bind_to_any_port(address.bind);
  } else if (!server.bind_to_port(address.bind, port)) {
    port = -1;
  }
  if (port <= 0) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    trouble(
        "cannot listen on %s port %i: the port is in use, or the address is not one of this computer's; choose "
        "another with --port or --bind\n",
        address.bind.c_str(), address.port);
  }
  server.widen_backlog();
  print_out("Serving %s at http://%s:%i/\n", files.c_str(), url_host(address.bind).c_str(), port);
  bool delivered = flush_output();

  std::atomic<bool> listening_ended{false};
  std::thread stopper([&] {
    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    // A signal that comes before the server runs must still stop it.
    while (!listening_ended) {
      server.stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  bool listened = delivered && server.listen_after_bind();
  listening_ended = true;
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (!delivered) return StatusTrouble;
  if (!listened) trouble("the server on %s port %i stopped with an error\n", address.bind.c_str(), port);
  return StatusSuccess;
}

}  // namespace dicview
