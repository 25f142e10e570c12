// The word container table that dicview's info and dicfit's report print: one row per index with
// its keys, words, chunks, bytes and fill, and a bar of its size against the container limit.
#pragma once

#include <cstddef>
#include <string>

// The table's title and column heading, each line ending in a line feed.
std::string container_table_heading();

// The row of index `index` (named by its two keys) holding `words` word records in `chunks`
// chunks and `bytes` bytes in all.
std::string container_table_row(int index, int words, size_t chunks, size_t bytes);

// The row of an index without words.
std::string empty_container_row(int index);

// Bar of a container of `size` bytes against the limit: '#' for the part used, '.' for the room
// left, and '!' for every cell's worth of bytes past the limit, followed by the excess.
std::string container_bar(size_t size);
