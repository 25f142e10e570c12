// WordEntry and WordIndex: the accepted dictionary lines, grouped by the index number of their
// first two keys and kept in load order.
#include "convert/word_index.h"

#include "convert/run_state.h"

namespace convert {

WordEntry& add_word_entry(int index) { return g_run.word_indexes[index].emplace_back(); }

}  // namespace convert
