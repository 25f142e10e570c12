// Test support for dicpack: a run of the real binary with its two output files, and reading the
// little-endian numbers of those files.
#include "tests/dicpack/dicpack_run.h"

DicpackRun run_dicpack(const std::string& layout, const std::string& input, const std::string& direction) {
  ScratchDir dir;
  DicpackRun run;
  run.result = run_program(DICPACK_BINARY, {layout, direction, "d.dic", "d.idx"}, input, dir.path());
  run.dictionary_exists = path_exists(dir.file("d.dic"));
  run.index_exists = path_exists(dir.file("d.idx"));
  if (run.dictionary_exists) run.dictionary = read_file(dir.file("d.dic"));
  if (run.index_exists) run.index = read_file(dir.file("d.idx"));
  return run;
}
