// What the fuzz targets share: input files held in memory, fuzzer-chosen output faults for the
// fault-injecting output calls, a scratch directory, and running a program's main.
#include "fuzz/fuzz_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

// memfd_create makes a file that lives only in memory, and its /proc/self/fd path lets the program
// under test open it by name. No target can run without one, so a failure aborts.
MemoryFile make_memory_file(const char* name) {
  MemoryFile file;
  file.fd = memfd_create(name, 0);
  if (file.fd < 0) {
    std::perror("memfd_create");
    std::abort();
  }
  file.path = "/proc/self/fd/" + std::to_string(file.fd);
  return file;
}

// Truncating first drops the tail of any longer earlier contents. pwrite writes at offset 0
// without moving the offset. The final lseek rewinds the shared file description, which standard
// input also uses after use_as_standard_input, so the next run reads from byte 0. A short write
// aborts.
void set_memory_file(const MemoryFile& file, const uint8_t* bytes, size_t length) {
  if (ftruncate(file.fd, 0) != 0 || pwrite(file.fd, bytes, length, 0) != static_cast<ssize_t>(length) ||
      lseek(file.fd, 0, SEEK_SET) != 0) {
    std::perror("memory file");
    std::abort();
  }
}

// Bits 0 and 1 pick the write limit, bits 2 and 3 pick whether a create, a write or nothing fails,
// and bits 4 to 7 pick which call. For example, 0x2E gives max_write 7 and failing_write 2.
FaultPlan decode_output_faults(uint8_t byte) {
  static constexpr size_t WriteLimits[4] = {0, 1, 7, 1000};
  FaultPlan faults;
  faults.keep_nothing = true;
  faults.max_write = WriteLimits[byte & 3];
  int call = byte >> 4;
  switch (byte >> 2 & 3) {
    case 2:
      faults.failing_create = call;
      break;
    case 3:
      faults.failing_write = call;
      break;
    default:
      break;  // half of all inputs run without a failure
  }
  return faults;
}

const std::string& scratch_directory() {
  // Never destroyed, so that the handler that removes the directory at exit can still name it.
  static const std::string* path = [] {
    auto* made =
        new std::string((access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/dictavo-fuzz-XXXXXX"));
    // mkdtemp replaces the XXXXXX in the string's own buffer, so the string then holds the real
    // directory name.
    if (mkdtemp(made->data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit([] { remove_directory(scratch_directory()); });
    return made;
  }();
  return *path;
}

void remove_directory(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) {
    unlink(path.c_str());
    return;
  }
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") unlink((path + "/" + name).c_str());
  }
  closedir(dir);
  rmdir(path.c_str());
}

void use_as_standard_input(const MemoryFile& file) {
  if (dup2(file.fd, 0) != 0) {
    std::perror("dup2");
    std::abort();
  }
}

// The real standard streams, kept while a run's own streams point elsewhere.
struct QuietStreams {
  int real_out = -1;
  int real_err = -1;
  int null = -1;
  MemoryFile captured;
};

// These are built once and never freed. The real standard output and error are duplicated before
// any run redirects them. Sanitizer reports go to that duplicate, so they still appear while fd 2
// points at /dev/null.
static QuietStreams& quiet_streams() {
  static QuietStreams* streams = [] {
    auto* made = new QuietStreams;
    made->real_out = dup(1);
    made->real_err = dup(2);
    made->null = open("/dev/null", O_WRONLY);
    made->captured = make_memory_file("output");
    if (made->real_out < 0 || made->real_err < 0 || made->null < 0) std::abort();
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(made->real_err)));
    return made;
  }();
  return *streams;
}

int run_quietly(int (*main_function)(int, char**), std::vector<std::string> arguments, std::string* output) {
  QuietStreams& streams = quiet_streams();
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // Flushing before redirecting sends text buffered earlier to the real streams. Flushing after
  // the run sends the program's buffered output into the capture or /dev/null before fd 1 and 2
  // are restored.
  std::fflush(stdout);
  std::fflush(stderr);
  if (output != nullptr) set_memory_file(streams.captured, nullptr, 0);
  dup2(output != nullptr ? streams.captured.fd : streams.null, 1);
  dup2(streams.null, 2);
  int status = main_function(static_cast<int>(arguments.size()), argv.data());
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(streams.real_out, 1);
  dup2(streams.real_err, 2);

  if (output != nullptr) {
    // The capture's length comes from seeking to its end, and pread then reads from offset 0
    // whatever the current offset is.
    output->assign(static_cast<size_t>(lseek(streams.captured.fd, 0, SEEK_END)), '\0');
    if (pread(streams.captured.fd, output->data(), output->size(), 0) != static_cast<ssize_t>(output->size())) {
      std::abort();
    }
  }
  return status;
}

// For example, "abc" with count 3 and limit 7 builds 9 bytes and is cut to "abcabca". An empty
// text gives an empty result after count passes.
std::string repeated(const std::string& text, size_t count, size_t limit) {
  std::string out;
  for (size_t i = 0; i < count && out.size() < limit; ++i) out += text;
  if (out.size() > limit) out.resize(limit);
  return out;
}
