// The input file in memory, cut into its lines as the converters count them (a line feed ends a
// line), and what can be learned from its bytes alone: byte order mark, UTF-8 shape, lone carriage
// returns, NUL bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dicfit {

struct InputText {
  std::vector<uint8_t> bytes;
  size_t bom_length = 0;            // a UTF-8 byte order mark at the very start (3), else 0
  std::vector<size_t> line_starts;  // line n (from 1) is bytes [line_starts[n-1], line_starts[n]), line end included
};

// Reads the whole file; false (with errno set) when it cannot be read. A byte order mark is kept
// apart only when `bom_apart` (the converters skip it in UTF-8 mode).
bool read_input_text(const std::string& path, bool bom_apart, InputText& text);

// Fills `text.line_starts` from its bytes, past its byte order mark.
void find_lines(InputText& text);

inline size_t line_count(const InputText& text) { return text.line_starts.size() - 1; }

// Line `number` (from 1) with its line end.
std::string_view input_line(const InputText& text, size_t number);

// Line `number` without its line end (a line feed, or a carriage return and a line feed).
std::string_view line_without_end(const InputText& text, size_t number);

// A file descriptor from which `bytes` can be read like a file, for the converters' loaders.
// Returns -1 when none can be made.
int memory_file(const std::vector<uint8_t>& bytes);

// What the bytes of the file show about its encoding: well-formed multi-byte UTF-8 sequences and
// bytes that cannot be UTF-8, counted over the whole file.
struct Utf8Shape {
  int64_t multibyte = 0;
  int64_t invalid = 0;
};
Utf8Shape utf8_shape(const std::vector<uint8_t>& bytes);

// Lines holding a byte `byte` that does not end them (a NUL, or a carriage return not followed by
// the line feed), in order.
std::vector<size_t> lines_holding(const InputText& text, uint8_t byte);

}  // namespace dicfit
