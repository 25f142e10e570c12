// Writing the output files of dicfit and dicimport: an output that is one of the run's inputs, or
// another of its outputs, is refused before anything is read or written; an output is written
// beside its target and renamed into place when complete, so that a run that fails leaves an old
// file as it was and no cut file behind; "-" names the standard output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The output name that stands for the standard output.
inline constexpr char StandardOutputName[] = "-";

// Two names of one run that lead to one file.
struct FileClash {
  std::string output;
  std::string other;  // an input, or another output
  bool other_is_input = false;
};

// Whether one of `outputs` leads to the same file as one of `inputs` or another of `outputs`,
// whatever names lead there (another spelling, a symbolic link, a hard link): files that exist are
// compared by device and inode, an output not yet there by its directory and its name (so it is
// never an input). Two "-" are one file; an input named "-" is none. The first clash goes to `clash`.
bool find_file_clash(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs, FileClash& clash);

// An output file while it is written. One that is not committed is removed with its temporary
// file when the object ends, on every way out, exceptions included; an old file stays as it was.
struct OutputFile {
  std::string temporary;  // the file being written, beside the target; empty when written in place
  std::string target;     // what the temporary file replaces (a symbolic link's target)
  int fd = -1;
  bool committed = false;

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();
};

// Opens `path` for writing: "-" is the standard output; a regular file, or a name not taken yet,
// is written through a temporary file in its directory; anything else (a device, a pipe) is written
// in place. False, with errno set, when it cannot be opened.
bool open_output(OutputFile& file, const std::string& path);

// Writes all `length` bytes; false, with errno set, when they cannot be written.
bool write_output(OutputFile& file, const void* bytes, size_t length);

// Completes the file: closes it and renames the temporary file into place. False, with errno set
// and the temporary file removed, when that fails.
bool commit_output(OutputFile& file);

// Writes a whole output file at once; false, with errno set, when it cannot be written.
bool write_output_file(const std::string& path, std::string_view bytes);
