// The commands of dicview, each for a convert output directory (read into g_chunks) and for a
// dicpack dictionary (read into g_legacy), but diff, which reads two builds itself. find, check,
// serve and diff return their exit status.
#pragma once

#include <string>

#include "dicview/key_prefix.h"

namespace dicview {

void info_chunks();
void info_legacy();
void dump_chunks();
void dump_legacy();
int find_chunks(const TypedKeys& typed);
int find_legacy(const TypedKeys& typed);
int check_chunks();
int check_legacy();
int serve_chunks(const TypedKeys& typed);
int serve_legacy(const TypedKeys& typed);

// Takes serve's options (--port N, --bind ADDR) out of the command line `argv` (the command at
// argv[1]), keeping them for serve; returns the number of words left. A bad option ends the run
// through `trouble`.
int take_serve_options(int argc, char** argv);

// Compares the builds that the words argv[2] on name, after its options (--summary, --keys): OLD
// and NEW, each DIR or DICFILE IDXFILE.
int diff_builds(int argc, char** argv);

// For the commands that read arguments of their own (options, diff's builds). A usage error: what
// is wrong (nothing for a bare "dicview"), then the usage; ends the run as trouble.
[[noreturn]] void usage_error(const std::string& what);
// True when `path` names a directory, false for another file; a path that does not exist or
// cannot be looked at is trouble.
bool names_directory(const std::string& path);

}  // namespace dicview
