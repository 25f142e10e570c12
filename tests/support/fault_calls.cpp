// Output calls for fault injection, shared by the tests and the fuzz targets: the POSIX calls, or
// calls that keep nothing, except that writes can be cut short and one create call or one write
// call can fail. The files created are recorded in order.
#include "tests/support/fault_calls.h"

#include <cerrno>
#include <map>

#include "common/file_output.h"

FaultRecord g_fault_record;

static FaultPlan g_plan;
static std::map<int, std::string> g_open_files;  // descriptor to file name, while open

// Descriptors handed out when nothing is kept; far above any real one the process holds.
static constexpr int FirstKeptNothingDescriptor = 1 << 20;

static std::string last_component(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

static int faulty_create(const char* path) {
  if (g_fault_record.creates++ == g_plan.failing_create) {
    g_fault_record.failed_file = last_component(path);
    errno = EACCES;
    return -1;
  }
  int fd = g_plan.keep_nothing ? FirstKeptNothingDescriptor + g_fault_record.creates : PosixFileCalls.create(path);
  if (fd >= 0) {
    g_fault_record.created.push_back(last_component(path));
    g_open_files[fd] = last_component(path);
  }
  return fd;
}

static ssize_t faulty_write(int fd, const void* bytes, size_t length) {
  if (g_fault_record.writes++ == g_plan.failing_write) {
    g_fault_record.failed_file = g_open_files[fd];
    errno = ENOSPC;
    return g_plan.failed_write_result;
  }
  if (g_plan.max_write != 0 && length > g_plan.max_write) length = g_plan.max_write;
  return g_plan.keep_nothing ? static_cast<ssize_t>(length) : PosixFileCalls.write(fd, bytes, length);
}

static int faulty_close(int fd) {
  g_open_files.erase(fd);
  return g_plan.keep_nothing ? 0 : PosixFileCalls.close(fd);
}

FaultInjection::FaultInjection(const FaultPlan& plan) {
  g_plan = plan;
  g_fault_record = {};
  g_open_files.clear();
  g_file_calls = {faulty_create, faulty_write, faulty_close};
}

FaultInjection::~FaultInjection() { g_file_calls = PosixFileCalls; }
