// dicfit -o run through its binary as the tests run it, and the converters run on what it wrote.
#pragma once

#include <string>
#include <vector>

#include "tests/support/program_run.h"

// What dicfit printed, and the output and dropped list it wrote (empty where it wrote none).
struct Fit {
  ProgramResult run;
  std::string output;
  std::string dropped;
};

// dicfit -o DIR/fit.txt --dropped DIR/dropped.txt with `arguments` (options, the layout and
// encoding or --legacy CODE, and the input); the files of an earlier run are removed first.
Fit run_fit(const ScratchDir& dir, std::vector<std::string> arguments);

// convert's exit status on `dictionary`.
int convert_status(const ScratchDir& dir, const std::string& layout, const std::string& encoding,
                   const std::string& dictionary);

// dicpack's exit status on `dictionary` as its standard input.
int dicpack_status(const ScratchDir& dir, const std::string& code, const std::string& dictionary);
