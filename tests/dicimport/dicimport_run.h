// dicimport run as a program by the tests, with the arguments given.
#pragma once

#include <string>
#include <vector>

#include "tests/support/program_run.h"

inline ProgramResult run_dicimport(const std::vector<std::string>& arguments) {
  return run_program(DICIMPORT_BINARY, arguments);
}
