// Test support: run a real program binary under a file-size limit, with the file-size signal at
// its default disposition, as a shell's `ulimit -f` leaves it.
#pragma once

#include <sys/resource.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"

// Runs `program` with `arguments` in `directory`, `input` on standard input, no file growing past
// `limit` bytes. Standard output is discarded; standard error is captured whatever its size.
// A program ended by a signal gives status -1.
ProgramResult run_with_file_size_limit(const std::string& program, const std::vector<std::string>& arguments,
                                       const std::string& input, const std::string& directory, rlim_t limit);
