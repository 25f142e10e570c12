// Runs one command and prints its wall time in seconds and its peak resident memory in KiB, taken
// from the rusage that wait4 reports for that child alone.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

[[noreturn]] static void usage() {
  std::fprintf(stderr, "usage: measure [--stdin FILE] [--stderr FILE] -- COMMAND [ARG...]\n");
  std::exit(2);
}

// Opens `path` and puts it on descriptor `target`. The mode applies only with O_CREAT. A failure
// ends the child through _exit with status 127, so the parent's stdio buffers are not flushed a
// second time.
static void redirect(const char* path, int flags, int target) {
  int fd = open(path, flags, 0666);
  if (fd < 0 || dup2(fd, target) < 0) {
    std::perror(path);
    _exit(127);
  }
  close(fd);
}

int main(int argc, char** argv) {
  const char* input = "/dev/null";
  const char* errors = "/dev/null";
  int i = 1;
  // Options come as name and value pairs, and the loop stops at "--".
  for (; i < argc && std::strcmp(argv[i], "--") != 0; i += 2) {
    if (i + 1 >= argc) usage();
    if (std::strcmp(argv[i], "--stdin") == 0) {
      input = argv[i + 1];
    } else if (std::strcmp(argv[i], "--stderr") == 0) {
      errors = argv[i + 1];
    } else {
      usage();
    }
  }
  // "--" must be followed by at least the command's name.
  if (i + 1 >= argc) usage();
  char** command = argv + i + 1;

  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 2;
  }
  if (child == 0) {
    redirect(input, O_RDONLY, 0);
    // The command's output is thrown away, so only measure's single result line reaches standard
    // output.
    redirect("/dev/null", O_WRONLY, 1);
    redirect(errors, O_WRONLY | O_CREAT | O_TRUNC, 2);
    execvp(command[0], command);
    std::perror(command[0]);
    _exit(127);
  }
  int status = 0;
  rusage usage_of_child{};
  // wait4 reports the rusage of this child alone, and on Linux ru_maxrss counts KiB.
  if (wait4(child, &status, 0, &usage_of_child) < 0) {
    std::perror("wait4");
    return 2;
  }
  std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  std::printf("%.6f %ld\n", wall.count(), usage_of_child.ru_maxrss);
  // A child ended by a signal gives 2. Otherwise measure exits with the child's own status, which
  // is 127 when exec or a redirection failed.
  if (!WIFEXITED(status)) return 2;
  return WEXITSTATUS(status);
}
