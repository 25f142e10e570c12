// Test support: `dicview serve` run as a child process on a free port, stopped by a signal or
// killed when the test ends however it ends, and raw HTTP exchanges with it.
#include "tests/dicview/preview_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tests/support/program_run.h"

// Long enough for the sanitizer build to read and check a dictionary.
static constexpr int StartTimeoutMs = 30000;

// Gives "" when the header is absent, so a missing header and an empty one look the same. When a
// header repeats, find returns one of its values.
std::string HttpAnswer::header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? "" : it->second;
}

ServedPreview::ServedPreview(const std::vector<std::string>& arguments, bool any_port) {
  char err_name[] = "/tmp/dictavo-serve-XXXXXX";
  // mkstemp needs a writable name ending in XXXXXX. The file receives the child's standard error
  // and is removed in the destructor.
  int err_fd = mkstemp(err_name);
  if (err_fd < 0) throw std::runtime_error("mkstemp failed");
  err_path_ = err_name;
  std::vector<std::string> words = {DICVIEW_BINARY, "serve"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  if (any_port) words.insert(words.end(), {"--port", "0"});
  std::vector<char*> argv;
  // The pointers into `words` stay valid until execv, because `words` lives through the fork.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int out_pipe[2];
  if (pipe(out_pipe) != 0) throw std::runtime_error("pipe failed");
  // Recorded before the fork so the child can tell whether the parent had already died before the
  // death signal was set up.
  pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // The server must not outlive the test process, even one that crashes.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent is already gone, PR_SET_PDEATHSIG would never fire, so the child exits at
    // once.
    if (getppid() != parent) _exit(127);
    dup2(out_pipe[1], 1);
    dup2(err_fd, 2);
    // Only fd 1 keeps the pipe's write end in the child. With the parent closing its copy too, a
    // read sees end of file once the server exits.
    close(out_pipe[0]);
    close(out_pipe[1]);
    close(err_fd);
    execv(argv[0], argv.data());
    // Reached only when execv fails; 127 then shows up as the exit status.
    _exit(127);
  }
  close(out_pipe[1]);
  close(err_fd);
  out_fd_ = out_pipe[0];
  // The first line, or the end of the program.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
  while (out_.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd poll_fd{out_fd_, POLLIN, 0};
    // Polling every 100 ms lets the deadline be checked even while the server prints nothing.
    if (poll(&poll_fd, 1, 100) <= 0) continue;
    char buffer[512];
    ssize_t got = read(out_fd_, buffer, sizeof buffer);
    // A read of 0 means the server closed its output, usually because it ended.
    if (got <= 0) break;
    out_.append(buffer, static_cast<size_t>(got));
  }
  size_t end = out_.find('\n');
  if (end == std::string::npos) {
    // With no first line, `port_` stays 0 so started() is false. Waiting here fills in status_ for
    // the caller.
    wait_for_end(StartTimeoutMs);
    return;
  }
  first_line_ = out_.substr(0, end + 1);
  size_t colon = first_line_.rfind(':');
  // The port is read from the text after the last colon, and atoi stops at the first non-digit;
  // for example, a line ending ":45123/" gives 45123.
  if (colon != std::string::npos) port_ = std::atoi(first_line_.c_str() + colon + 1);
}

ServedPreview::~ServedPreview() {
  if (pid_ > 0) {
    // SIGKILL, then waitpid, so no child or zombie outlives the test object.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_fd_ >= 0) close(out_fd_);
  std::remove(err_path_.c_str());
}

void ServedPreview::wait_for_end(int timeout_ms) {
  if (pid_ <= 0) return;
  int wait_status = 0;
  // Checks every 10 ms. A child ended by a signal rather than an exit gets status -1.
  for (int waited = 0; waited < timeout_ms; waited += 10) {
    if (waitpid(pid_, &wait_status, WNOHANG) == pid_) {
      pid_ = -1;
      status_ = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A child still running after `timeout_ms` is killed and reported as -1.
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  status_ = -1;
}

int ServedPreview::stop(int signal_number) {
  if (pid_ > 0) kill(pid_, signal_number);
  wait_for_end(20000);
  // Clearing the port makes started() false after a stop.
  port_ = 0;
  return status_;
}

std::string ServedPreview::err() const { return read_file(err_path_); }

static void parse_answer(const std::string& text, HttpAnswer& answer) {
  // Without a blank line the answer stays as it was, with status 0. The head keeps its last CRLF
  // so every header line below ends in one.
  size_t head_end = text.find("\r\n\r\n");
  if (head_end == std::string::npos) return;
  std::string head = text.substr(0, head_end + 2);
  answer.body = text.substr(head_end + 4);
  size_t line_end = head.find("\r\n");
  std::string status_line = head.substr(0, line_end);
  size_t space = status_line.find(' ');
  // The status is the number after the first space; for example "HTTP/1.1 404 Not Found" gives
  // 404.
  if (space != std::string::npos) answer.status = std::atoi(status_line.c_str() + space + 1);
  for (size_t at = line_end + 2; at < head.size();) {
    size_t end = head.find("\r\n", at);
    std::string line = head.substr(at, end - at);
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      size_t value = line.find_first_not_of(' ', colon + 1);
      // Names are lowercased and leading spaces are cut from values. The multimap keeps repeated
      // headers.
      answer.headers.emplace(name, value == std::string::npos ? "" : line.substr(value));
    }
    at = end + 2;
  }
}

// True when `text` holds a whole answer: its head and as many body bytes as it announces.
static bool answer_complete(const std::string& text) {
  size_t head_end = text.find("\r\n\r\n");
  if (head_end == std::string::npos) return false;
  HttpAnswer answer;
  parse_answer(text, answer);
  std::string length = answer.header("content-length");
  // With no Content-Length this is false, so the caller reads until the server closes the
  // connection.
  return !length.empty() && text.size() - (head_end + 4) >= std::stoul(length);
}

HttpAnswer ServedPreview::exchange(const std::string& request, const std::string& address) const {
  HttpAnswer answer;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return answer;
  timeval timeout{20, 0};
  // The 20-second receive timeout bounds each recv, so a silent server cannot hang the test.
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(static_cast<uint16_t>(port_));
  // Every failure, whether socket, connect or a partial send, leaves `text` empty, so the caller
  // gets status 0. MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
  inet_pton(AF_INET, address.c_str(), &peer.sin_addr);
  std::string text;
  if (connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0 &&
      send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    // Up to the end of the body that Content-Length announces, or of the connection: after a
    // request it refuses unread, the library keeps the connection until its read timeout.
    char buffer[4096];
    for (ssize_t got; !answer_complete(text) && (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) {
      text.append(buffer, static_cast<size_t>(got));
    }
  }
  close(fd);
  parse_answer(text, answer);
  return answer;
}

HttpAnswer ServedPreview::request(const std::string& method, const std::string& target, const std::string& host) const {
  std::string request = method + " " + target + " HTTP/1.1\r\n";
  // "-" sends no Host header, and "" sends the server's own loopback address and port.
  if (host != "-") request += "Host: " + (host.empty() ? "127.0.0.1:" + std::to_string(port_) : host) + "\r\n";
  request += "Connection: close\r\n\r\n";
  return exchange(request);
}
