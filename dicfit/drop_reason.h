// Why a fit leaves an input line out, as data, with the one table of texts that the report and
// the dropped list print.
#pragma once

#include <cstdint>
#include <string>

namespace dicfit {

enum class Drop : uint8_t {
  kept,                    // the line is in the output
  convert_discards,        // convert discards it (value: its convert::DiscardReason)
  dicpack_discards,        // dicpack discards it or stops at it (value: its dicpack::LineReason)
  rare_special_character,  // it uses a special character past the format's codes (value: the code point)
  word_container,          // for a word container over the limit (value: the index)
  index_translations,      // for an index over its translation containers (value: the index)
  translations,            // for too many translation containers in all
  key_slot_chunks,         // for a key slot of too many chunks (value: the slot's keys as a number, 2 to 4 digits)
  word_length,             // dicpack stops at its word: too long
  split_offset,            // dicpack stops at its word: the split offset is too large
  dictionary_file,         // for a dictionary file over the record offsets' reach
};

struct DropReason {
  Drop drop = Drop::kept;
  uint32_t value = 0;
  bool operator==(const DropReason&) const = default;
};

inline bool is_dropped(const DropReason& reason) { return reason.drop != Drop::kept; }

// The reason as the report and the dropped list name it ("word container 22 over the limit").
std::string drop_reason_text(const DropReason& reason);

// The two keys of index `index` as digits ("26").
std::string index_keys_name(int index);

}  // namespace dicfit
