// WordEntry and WordIndex: the accepted dictionary lines, grouped by the index number of their
// first two keys and kept in load order.
#include "convert/word_index.h"

namespace convert {

WordIndex g_word_indexes[IndexCount];

WordEntry& add_word_entry(int index) { return g_word_indexes[index].emplace_back(); }

}  // namespace convert
