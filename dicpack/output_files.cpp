// The two output files of a run: the dictionary file and the index file.
#include "dicpack/output_files.h"

#include <initializer_list>

#include "common/file_output.h"
#include "common/message.h"

namespace dicpack {

OutputFiles g_output_files;

void create_output_files(const char* dictionary_path, const char* index_path) {
  g_output_files.dictionary_fd = g_file_calls.create(dictionary_path);
  g_output_files.index_fd = g_file_calls.create(index_path);
  if (g_output_files.dictionary_fd < 0 || g_output_files.index_fd < 0) fatal("Error creating output file\n");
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
  for (int* fd : {&g_output_files.dictionary_fd, &g_output_files.index_fd}) {
    if (*fd >= 0) g_file_calls.close(*fd);
    *fd = -1;
  }
}

}  // namespace dicpack
