// Chunk files: the numbered files of the output directory, and the steps of the writing phase
// that put the word containers, the help chunk and the translation containers there.
#include "convert/chunk_files.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "common/file_output.h"
#include "common/message.h"
#include "convert/help_chunk.h"
#include "convert/run_state.h"
#include "convert/translation_containers.h"
#include "convert/word_containers.h"

namespace convert {

void write_chunk_file(int number, const uint8_t* bytes, size_t length) {
  std::string path = g_run.settings.output_directory + "/" + std::to_string(number);
  int fd = g_file_calls.create(path.c_str());
  if (fd < 0) fatal("fatal: cannot create chunk %i: %s\n", number, std::strerror(errno));
  int error = write_all(fd, bytes, length);
  // A failed close can lose what was written; it is reported like a failed write.
  if (g_file_calls.close(fd) != 0 && error == 0) error = errno;
  if (error != 0) fatal("write error: %s\n", std::strerror(error));
}

void write_word_chunks() {
  for (int index = 0; index < IndexCount; ++index) {
    if (g_run.word_indexes[index].empty()) continue;
    const WordContainer& container = g_run.word_containers[index];
    write_chunk_file(index, container.bytes.data(), static_cast<size_t>(container.fill));
  }
}

void write_translation_chunks() {
  write_chunk_file(HelpChunkNumber, g_run.buffers.help_text.data(), g_run.help_chunk.length);
  const std::vector<TranslationContainer>& list = g_run.translations.list;
  for (size_t k = 0; k < list.size(); ++k) {
    const TranslationContainer& container = list[k];
    write_chunk_file(FirstTranslationChunkNumber + static_cast<int>(k), container.bytes.data(),
                     static_cast<size_t>(container.fill));
  }
}

}  // namespace convert
