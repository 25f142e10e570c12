// Test support: the whole convert run in-process through `convert_main`, with its input files
// written to a scratch directory and what it prints captured.
#pragma once

#include <string>

#include "tests/support/program_run.h"

struct InProcessRun {
  int status = -1;
  std::string messages;  // everything printed on the standard error stream
  std::string output;    // path of the output directory
};

// Runs `convert <layout> <encoding> <description> dictionary help out` in `dir`.
InProcessRun convert_in_process(const ScratchDir& dir, const std::string& layout, const std::string& encoding,
                                const std::string& description, const std::string& dictionary, const std::string& help);

// Chunk file `number` of a run's output directory.
std::string chunk_file(const InProcessRun& run, int number);
