// The preview's HTTP server: the page's files and the /api/ answers, only to requests that name
// the address served or localhost, with headers that keep the page's content to itself.
#pragma once

#include <string>

namespace dicview {

// Where the preview listens: an address of this computer and a port (0: any free port).
struct ServeAddress {
  std::string bind = "127.0.0.1";
  int port = 8080;
};

// Serves the dictionary that prepare_preview made the answers for, until SIGINT or SIGTERM.
// Prints "Serving FILES at http://ADDRESS:PORT/" as the first line on the standard output stream
// once it listens. Returns the exit status: 0 after a signal; trouble (a message, status 2) when
// it cannot listen.
int run_preview_server(const std::string& files, const ServeAddress& address);

}  // namespace dicview
