// Test support: `dicview serve` run as a child process on a free port, stopped by a signal or
// killed when the test ends however it ends, and raw HTTP exchanges with it.
#pragma once

#include <map>
#include <string>
#include <vector>

// One HTTP answer: status, headers (names in small letters) and body.
struct HttpAnswer {
  int status = 0;
  std::multimap<std::string, std::string> headers;
  std::string body;
  // The value of header `name` (small letters), or "" when there is none.
  std::string header(const std::string& name) const;
};

class ServedPreview {
 public:
  // Runs `dicview serve ARGUMENTS... --port 0` (unless the arguments name a port) with standard
  // error into a file, and waits for its first line. When the program ends before it prints one,
  // `started()` is false and `status()`, `out()` and `err()` tell why.
  explicit ServedPreview(const std::vector<std::string>& arguments, bool any_port = true);
  ~ServedPreview();
  ServedPreview(const ServedPreview&) = delete;
  ServedPreview& operator=(const ServedPreview&) = delete;

  bool started() const { return port_ > 0; }
  int port() const { return port_; }
  const std::string& first_line() const { return first_line_; }

  // Sends `signal_number` and waits for the end; returns the exit status (-1 when the program
  // did not exit by itself within 20 seconds and was killed).
  int stop(int signal_number);
  int status() const { return status_; }
  const std::string& out() const { return out_; }
  std::string err() const;

  // Sends `request` as it stands to the server (at `address`) and reads the answer up to the end
  // of the connection.
  HttpAnswer exchange(const std::string& request, const std::string& address = "127.0.0.1") const;
  // A request of `method` for `target` with a Host header (none when `host` is "-"; the
  // server's own address when it is empty) that asks to close the connection.
  HttpAnswer request(const std::string& method, const std::string& target, const std::string& host = "") const;
  HttpAnswer get(const std::string& target) const { return request("GET", target); }

 private:
  void wait_for_end(int timeout_ms);

  int pid_ = -1;
  int out_fd_ = -1;
  int port_ = 0;
  int status_ = -1;
  std::string first_line_;
  std::string out_;
  std::string err_path_;
};
