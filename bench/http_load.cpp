// HTTP load for the preview's benchmark (bench/preview): CLIENTS threads, each with one connection
// kept alive, ask the server for the targets of a file in turn for SECONDS and count the answers.
// Prints one line: answers, seconds, answers per second, mean milliseconds per answer, failures
// (an answer other than 200, or none).
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: http_load HOST PORT CLIENTS SECONDS TARGETS_FILE\n");
    return 2;
  }
  std::string host = argv[1];
  int port = std::atoi(argv[2]);
  int clients = std::atoi(argv[3]);
  double seconds = std::atof(argv[4]);
  std::vector<std::string> targets;
  std::ifstream file(argv[5]);
  for (std::string line; std::getline(file, line);) {
    if (!line.empty()) targets.push_back(line);
  }
  if (clients < 1 || seconds <= 0 || targets.empty()) {
    std::fprintf(stderr, "http_load: need at least one client, a duration and a target\n");
    return 2;
  }
  std::atomic<long> answers{0}, failures{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  auto start = std::chrono::steady_clock::now();
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client(host, port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      for (size_t i = static_cast<size_t>(c) * targets.size() / static_cast<size_t>(clients); !stop; ++i) {
        const std::string& target = targets[i % targets.size()];
        auto answer = client.Get(target);
        if (!answer || answer->status != 200) {
          if (failures++ < 5) {
            std::fprintf(stderr, "http_load: %s: %s\n", target.c_str(),
                         answer ? std::to_string(answer->status).c_str() : httplib::to_string(answer.error()).c_str());
          }
        }
        answers += 1;
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (std::thread& thread : threads) thread.join();
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double rate = static_cast<double>(answers) / elapsed;
  std::printf("%ld %.2f %.0f %.3f %ld\n", answers.load(), elapsed, rate, 1000.0 * clients / rate, failures.load());
  return failures == 0 ? 0 : 1;
}
