// The word container table that dicview's info and dicfit's report print: one row per index with
// its keys, words, chunks, bytes and fill, and a bar of its size against the container limit.
#include "common/container_table.h"

#include <cstdio>

#include "common/chunk_format.h"
#include "common/key_sequence.h"

// Cells of a bar up to the limit of MaxContainerSize bytes, and overflow cells shown past it.
static constexpr size_t BarCells = 40;
static constexpr size_t MaxOverflowCells = 20;

std::string container_bar(size_t size) {
  const size_t limit = MaxContainerSize;
  size_t cells = (size * BarCells + limit - 1) / limit;
  std::string bar = "[";
  for (size_t i = 0; i < BarCells; ++i) bar += i < cells ? '#' : '.';
  bar += ']';
  if (size > limit) {
    size_t over = cells - BarCells;
    for (size_t i = 0; i < over && i < MaxOverflowCells; ++i) bar += '!';
    bar += " " + std::to_string(size - limit) + " bytes over the limit";
  }
  return bar;
}

std::string container_table_heading() {
  return "\nWord containers (limit " + std::to_string(MaxContainerSize) +
         " bytes):\n  keys  words  chunks   bytes    fill\n";
}

std::string container_table_row(int index, int words, size_t chunks, size_t bytes) {
  char row[128];
  std::snprintf(row, sizeof row, "  %i%i   %5i  %6zu  %6zu  %5.1f%%  ", index_first_key(index), index_second_key(index),
                words, chunks, bytes, 100.0 * static_cast<double>(bytes) / MaxContainerSize);
  return row + container_bar(bytes) + "\n";
}

std::string empty_container_row(int index) {
  char row[32];
  std::snprintf(row, sizeof row, "  %i%i        -\n", index_first_key(index), index_second_key(index));
  return row;
}
