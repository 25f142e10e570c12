// Output calls for fault injection, shared by the tests and the fuzz targets: the POSIX calls, or
// calls that keep nothing, except that writes can be cut short and one create call or one write
// call can fail. The files created are recorded in order.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

struct FaultPlan {
  size_t max_write = 0;              // largest write one call takes; 0 for no limit
  int failing_create = -1;           // create call, counted from 0, that fails with EACCES
  int failing_write = -1;            // write call, counted from 0, that fails
  ssize_t failed_write_result = -1;  // what it returns: -1 with ENOSPC, or 0 for a write of nothing
  bool keep_nothing = false;         // no file is created or written: creates hand out descriptors
                                     // of their own and writes only take their bytes
};

// What the calls saw during one run.
struct FaultRecord {
  std::vector<std::string> created;  // last path component of every file created, in order
  int creates = 0;                   // create calls made
  int writes = 0;                    // write calls made
  std::string failed_file;           // file whose create or write failed, "" while none did
};

extern FaultRecord g_fault_record;

// Puts the faulty calls in place for as long as it lives, then the POSIX calls again.
struct FaultInjection {
  explicit FaultInjection(const FaultPlan& plan);
  ~FaultInjection();
  FaultInjection(const FaultInjection&) = delete;
  FaultInjection& operator=(const FaultInjection&) = delete;
};
