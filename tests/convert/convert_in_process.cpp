// Test support: the whole convert run in-process through `convert_main`, with its input files
// written to a scratch directory and what it prints captured.
#include "tests/convert/convert_in_process.h"

#include <gtest/gtest.h>

#include "convert/run.h"

using namespace convert;

InProcessRun convert_in_process(const ScratchDir& dir, const std::string& layout, const std::string& encoding,
                                const std::string& description, const std::string& dictionary,
                                const std::string& help) {
  write_file(dir.file("dictionary.txt"), dictionary);
  write_file(dir.file("help.txt"), help);
  InProcessRun run;
  run.output = dir.file("out");
  testing::internal::CaptureStderr();
  run.status = run_main(convert_main, {"convert", layout, encoding, description, dir.file("dictionary.txt"),
                                       dir.file("help.txt"), run.output});
  run.messages = testing::internal::GetCapturedStderr();
  return run;
}

std::string chunk_file(const InProcessRun& run, int number) {
  return read_file(run.output + "/" + std::to_string(number));
}
