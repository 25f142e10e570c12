// Word containers: one byte image per index number, holding its word records (and, once the
// headers are assembled, the key index in front of them).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "convert/word_index.h"

namespace convert {

struct WordContainer {
  // The container image. It starts as ContainerBufferSize zeroed bytes and grows if the records
  // outgrow it, so that the size check of the header assembly can report the oversized index.
  std::vector<uint8_t> bytes;
  int32_t fill = 0;  // bytes in use; during the record loop, the offset of the next record
  // Bytes of the finished container (header, records, terminator), set when the headers are
  // assembled; also for a container over the limit, whose header is not assembled.
  int32_t finished_size = 0;
};

using WordContainers = std::array<WordContainer, IndexCount>;

// Takes the 64 containers, those of empty indexes included, each empty.
void allocate_word_containers();

// The fill of container `index`: the offset the next record will take.
int32_t word_container_fill(int index);

// Copies `length` bytes to the fill position of container `index`, advances the fill and returns
// the offset at which the bytes were placed.
int32_t word_container_append(int index, const uint8_t* bytes, int32_t length);

// Ends the record area of every container, those of empty indexes included, with two zero bytes.
void append_terminators();

}  // namespace convert
