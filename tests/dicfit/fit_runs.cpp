// dicfit -o run through its binary as the tests run it, and the converters run on what it wrote.
#include "tests/dicfit/fit_runs.h"

#include <cstdio>
#include <cstdlib>

Fit run_fit(const ScratchDir& dir, std::vector<std::string> arguments) {
  std::string output = dir.file("fit.txt");
  std::string dropped = dir.file("dropped.txt");
  // Both files are removed first, so a file found afterwards was written by this run; when dicfit
  // fails or writes none, the field stays empty rather than holding an earlier test's text.
  for (const std::string& path : {output, dropped}) std::remove(path.c_str());
  // The options go in front, so the caller's layout, encoding or --legacy CODE, and input stay
  // last, in the order the caller gave them.
  arguments.insert(arguments.begin(), {"-o", output, "--dropped", dropped});
  Fit fit{run_program(DICFIT_BINARY, arguments), "", ""};
  if (path_exists(output)) fit.output = read_file(output);
  if (path_exists(dropped)) fit.dropped = read_file(dropped);
  return fit;
}

int convert_status(const ScratchDir& dir, const std::string& layout, const std::string& encoding,
                   const std::string& dictionary) {
  write_file(dir.file("help.txt"), "");
  std::string out = dir.file("out" + std::to_string(std::rand()));
  return run_program(CONVERT_BINARY, {layout, encoding, "Fit", dictionary, dir.file("help.txt"), out}).status;
}

int dicpack_status(const ScratchDir& dir, const std::string& code, const std::string& dictionary) {
  // dicpack reads the dictionary from its standard input and writes d.dic and d.idx in `dir`; only
  // its exit status is returned.
  return run_program(DICPACK_BINARY, {code, "fit", dir.file("d.dic"), dir.file("d.idx")}, read_file(dictionary)).status;
}
