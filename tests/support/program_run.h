// Test support: run a real program binary and capture what it prints, run a program's entry point
// or one of its phases in-process, and scratch directories.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ProgramResult {
  int status = -1;  // exit status, or -1 if the program did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `program` with `arguments`, feeding `input` on standard input, in the working directory
// `directory` (the current one when empty).
ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& input = "", const std::string& directory = "");

// Runs a program's entry point in-process with `arguments` as its command line (the program name
// first) and returns its exit status.
int run_main(int (*main_function)(int, char**), std::vector<std::string> arguments);

struct PhaseResult {
  bool completed;        // false when the phase stopped with a fatal message
  std::string messages;  // everything printed on the standard error stream
};

// Runs one phase of a program in-process, catching the fatal error that ends a run.
PhaseResult run_phase(const std::function<void()>& phase);

// A fresh directory under the system's temporary directory, removed with its contents when the
// object goes out of scope.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  // `path()/name`
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);
bool path_exists(const std::string& path);
// Names in a directory, sorted, without "." and "..".
std::vector<std::string> list_directory(const std::string& path);
