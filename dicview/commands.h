// The four commands of dicview, each for a convert output directory (read into g_chunks) and for
// a dicpack dictionary (read into g_legacy).
#pragma once

#include "dicview/key_prefix.h"

namespace dicview {

void info_chunks();
void info_legacy();
void dump_chunks();
void dump_legacy();
void find_chunks(const TypedKeys& typed);
void find_legacy(const TypedKeys& typed);
void check_chunks();
void check_legacy();

}  // namespace dicview
