// Test support: dicview run in-process through `dicview_main`, with what it prints captured, and
// the hand-made files of the smallest dictionaries of both formats.
#pragma once

#include <string>
#include <vector>

#include "tests/support/byte_text.h"
#include "tests/support/program_run.h"

struct ViewRun {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `dicview arguments...`.
ViewRun view_in_process(const std::vector<std::string>& arguments);

// Writes the output directory of the smallest convert run (layout e, encoding w, description
// demo, an empty help file, the single line ab#x) into `directory`: chunk 0 of 160 bytes, the
// index chunk of 352 bytes, the help chunk " " and the translation container "x".
void write_smallest_chunk_directory(const std::string& directory);

// Writes the dicpack files of the single word cat with the translation кот, layout er, direction
// en-ru and the help text "Help", to `dictionary` and `index`.
void write_cat_legacy_files(const std::string& dictionary, const std::string& index);
