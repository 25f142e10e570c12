// Chunk files: the numbered files of the output directory, and the steps of the writing phase
// that put the word containers, the help chunk and the translation containers there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/chunk_format.h"

namespace convert {

// Creates (or truncates) chunk file `number` in the output directory and writes the `length`
// bytes to it. A file that cannot be created or written ends the run.
void write_chunk_file(int number, const uint8_t* bytes, size_t length);

// Writes the finished word container of every index that holds words, as chunks 0 to 63.
void write_word_chunks();

// Writes the help chunk, then every translation container from chunk 66 on.
void write_translation_chunks();

}  // namespace convert
