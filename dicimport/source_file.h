// Reading a source file whole, unpacking it when it is gzip-compressed (dictzip files included).
#pragma once

#include <string>

namespace dicimport {

bool file_exists(const std::string& path);

// The file's bytes, unpacked when they begin with the gzip signature; `name` in messages.
std::string read_source_file(const std::string& path);

// `bytes` unpacked when they begin with the gzip signature (one or more members, as gzip and
// dictzip write them), otherwise as they are.
std::string unpack_if_gzip(std::string bytes, const std::string& name);

}  // namespace dicimport
