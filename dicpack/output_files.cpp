// The two output files of a run: the dictionary file and the index file.
#include "dicpack/output_files.h"

#include <sys/stat.h>

#include <initializer_list>

#include "common/file_output.h"
#include "common/message.h"
#include "dicpack/run_state.h"

namespace dicpack {

// True when both describe one regular file, whatever the paths that led to it (another spelling,
// a hard link, a symbolic link).
static bool same_regular_file(const struct stat& a, const struct stat& b) {
  return S_ISREG(a.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

[[noreturn]] static void refuse_same_file() { fatal("dicfile and idxfile are the same file\n"); }

void create_output_files(const char* dictionary_path, const char* index_path) {
  // Both files would be written into one, leaving it corrupt. An existing file is recognised
  // before anything empties it; one that did not exist is recognised once created, still empty.
  struct stat dictionary_info;
  struct stat index_info;
  if (stat(dictionary_path, &dictionary_info) == 0 && stat(index_path, &index_info) == 0 &&
      same_regular_file(dictionary_info, index_info)) {
    refuse_same_file();
  }
  OutputFiles& files = g_run.output_files;
  files.dictionary_fd = g_file_calls.create(dictionary_path);
  files.index_fd = g_file_calls.create(index_path);
  if (files.dictionary_fd < 0 || files.index_fd < 0) fatal("Error creating output file\n");
  if (fstat(files.dictionary_fd, &dictionary_info) == 0 && fstat(files.index_fd, &index_info) == 0 &&
      same_regular_file(dictionary_info, index_info)) {
    refuse_same_file();
  }
}

void write_output_file(const char* progress, int& fd, const uint8_t* bytes, size_t length) {
  emit_message("%s", progress);
  int failure = write_all(fd, bytes, length);
  // A close can report a write that failed late; the file would then be incomplete.
  if (g_file_calls.close(fd) != 0 && failure == 0) failure = 1;
  fd = -1;
  if (failure != 0) fatal("error\n");
  emit_message("done\n");
}

void close_output_files() {
  for (int* fd : {&g_run.output_files.dictionary_fd, &g_run.output_files.index_fd}) {
    if (*fd >= 0) g_file_calls.close(*fd);
    *fd = -1;
  }
}

}  // namespace dicpack
