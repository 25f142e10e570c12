// The four commands of dicview, each for a convert output directory (read into g_chunks) and for
// a dicpack dictionary (read into g_legacy). find and check return their exit status.
#pragma once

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

}  // namespace dicview
