// The two output files of a run: the dictionary file and the index file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dicpack {

struct OutputFiles {
  int dictionary_fd = -1;
  int index_fd = -1;
};

// Creates (or empties) both files, the dictionary file first. Both are attempted; if either
// fails the run ends with "Error creating output file\n", leaving the one that was created.
// Two paths that name one file end the run with "dicfile and idxfile are the same file\n",
// without emptying a file that existed.
void create_output_files(const char* dictionary_path, const char* index_path);

// Prints `progress`, writes all `length` bytes to the file `fd` and closes it, then prints
// "done\n"; a failed write or close prints "error\n" and ends the run. `fd` is -1 afterwards.
void write_output_file(const char* progress, int& fd, const uint8_t* bytes, size_t length);

// Closes whatever file is still open, as a run that stopped early leaves them.
void close_output_files();

}  // namespace dicpack
