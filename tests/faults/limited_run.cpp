// Test support: run a real program binary under a file-size limit, with the file-size signal at
// its default disposition, as a shell's `ulimit -f` leaves it.
#include "tests/faults/limited_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <stdexcept>

// Runs `program` in `directory` with `input` on standard input, standard output discarded and
// standard error collected; status is set only when the child exits normally, not when a signal
// such as SIGXFSZ kills it.
ProgramResult run_with_file_size_limit(const std::string& program, const std::vector<std::string>& arguments,
                                       const std::string& input, const std::string& directory, rlim_t limit) {
  // mkstemp rewrites the trailing XXXXXX in place, so the template must be a writable array.
  char input_path[] = "/tmp/dictavo-input-XXXXXX";
  int input_fd = mkstemp(input_path);
  if (input_fd < 0) throw std::runtime_error("mkstemp failed");
  close(input_fd);
  write_file(input_path, input);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int err_pipe[2];
  if (pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");

  pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    int in = open(input_path, O_RDONLY);
    int out = open("/dev/null", O_WRONLY);
    // Soft and hard limits are both `limit`, so the program cannot raise its own limit.
    struct rlimit file_size = {limit, limit};
    // exec keeps an ignored disposition and the signal mask, so both are reset here in case the
    // test process ignores or blocks SIGXFSZ.
    struct sigaction default_action = {};
    default_action.sa_handler = SIG_DFL;
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGXFSZ);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err_pipe[1], 2) < 0 ||
        chdir(directory.c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &file_size) != 0 ||
        sigaction(SIGXFSZ, &default_action, nullptr) != 0 || sigprocmask(SIG_UNBLOCK, &signals, nullptr) != 0) {
      _exit(127);
    }
    // After this, the pipe's write end stays open only as the child's fd 2.
    close(err_pipe[0]);
    close(err_pipe[1]);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // Without this close, read below would never see end of file.
  close(err_pipe[1]);
  ProgramResult result;
  char bytes[4096];
  // Reads until end of file, retrying on EINTR and stopping on any other error.
  for (ssize_t got; (got = read(err_pipe[0], bytes, sizeof bytes)) != 0;) {
    if (got > 0) result.err.append(bytes, static_cast<size_t>(got));
    if (got < 0 && errno != EINTR) break;
  }
  close(err_pipe[0]);
  int wait_status = 0;
  if (pid > 0 && waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status)) {
    result.status = WEXITSTATUS(wait_status);
  }
  std::remove(input_path);
  return result;
}
