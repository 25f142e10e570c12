// Test support: run a real program binary and capture what it prints, run a program's entry point
// or one of its phases in-process, and scratch directories.
#include "tests/support/program_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "common/message.h"

// Passed to posix_spawn so the child inherits the test's environment.
extern char** environ;

// mkstemp creates the file under a unique name; it is closed but left in place, so the later opens
// without O_CREAT find it.
static std::string scratch_file() {
  char name[] = "/tmp/dictavo-io-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  close(fd);
  return name;
}

ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& input, const std::string& directory) {
  // Standard streams go through files so that large outputs never block the child.
  std::string in_path = scratch_file(), out_path = scratch_file(), err_path = scratch_file();
  write_file(in_path, input);

  // The pointers borrow program's and arguments' buffers, which outlive the spawn; posix_spawn
  // takes char* const[], hence the const_cast.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, descriptors 0, 1 and 2 are replaced by the scratch files; the paths are
  // absolute, so the chdir after them does not affect them.
  posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_TRUNC, 0);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);

  ProgramResult result;
  // A failed spawn or a child ended by a signal leaves status at -1.
  if (spawned == 0) {
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  }
  // Read only after waitpid, so the files hold everything the child wrote; the files are then
  // removed.
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  std::remove(in_path.c_str());
  std::remove(out_path.c_str());
  std::remove(err_path.c_str());
  return result;
}

// mkdtemp creates the directory itself, with a unique name, and fails rather than reusing one.
ScratchDir::ScratchDir() {
  char name[] = "/tmp/dictavo-test-XXXXXX";
  if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = name;
}

// Errors are ignored so the destructor never throws.
ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// A failed open leaves the stream failed too, so both an open and a write failure throw.
void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// lstat, so a dangling symbolic link still counts as existing.
bool path_exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// Sorted so that two listings of the same files compare equal whatever order the directory gives.
std::vector<std::string> list_directory(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// arguments is taken by value so each data() is a writable char* that lives through the call.
int run_main(int (*main_function)(int, char**), std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return main_function(static_cast<int>(arguments.size()), argv.data());
}

// A FatalError ends the phase with completed false, keeping what was printed on descriptor 2
// before it.
PhaseResult run_phase(const std::function<void()>& phase) {
  testing::internal::CaptureStderr();
  bool completed = true;
  try {
    phase();
  } catch (const FatalError&) {
    completed = false;
  }
  return {completed, testing::internal::GetCapturedStderr()};
}
