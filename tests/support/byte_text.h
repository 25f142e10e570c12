// Test support shared by the tests and the fuzz targets: byte strings written as numbers, the lines
// of a text, and little-endian numbers in a file's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// The bytes `values` (0 to 255 each) as a string.
std::string bytes_of(const std::vector<int>& values);

// The lines of `text` without their line feeds; a last line without one counts, an empty text has
// none.
std::vector<std::string> split_lines(const std::string& text);

// The lines of `text`, sorted.
std::vector<std::string> sorted_lines(const std::string& text);

// The little-endian number of `width` bytes (2, 3 or 4) at `offset` of `bytes`, and storing one.
uint32_t le_at(const std::string& bytes, size_t offset, int width);
void put_le_at(std::string& bytes, size_t offset, uint32_t value, int width);
