// A file held in memory as a whole, with bounds-checked reads of its bytes and little-endian numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dicview {

// Largest file the reader takes in; every file of both dictionary formats is far smaller.
inline constexpr size_t MaxFileSize = 64 * 1024 * 1024;

struct FileBytes {
  std::string path;  // as named on the command line, for messages
  std::vector<uint8_t> bytes;
};

// Reads the whole file at `path`. A file that cannot be opened or read, a directory, or a file
// larger than MaxFileSize ends the run as trouble, with a message naming it.
FileBytes load_file(const std::string& path);

bool is_directory(const std::string& path);
bool is_regular_file(const std::string& path);

// Reads of `length` bytes at `offset`; a read past the end of the file ends the run with a message
// naming the file, `what` was being read, and where.
const uint8_t* bytes_at(const FileBytes& file, size_t offset, size_t length, const char* what);
uint8_t byte_at(const FileBytes& file, size_t offset, const char* what);
uint32_t le16_at(const FileBytes& file, size_t offset, const char* what);
uint32_t le24_at(const FileBytes& file, size_t offset, const char* what);
uint32_t le32_at(const FileBytes& file, size_t offset, const char* what);

}  // namespace dicview
