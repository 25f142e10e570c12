// Word records and the record loop: every word's translation stored, the word entered into the
// key index, and its record, prefix-shared and substituted, appended to its index's word container.
#include "convert/word_records.h"

#include <algorithm>
#include <cstring>

#include "common/chunk_format.h"
#include "convert/key_index.h"
#include "convert/run_state.h"
#include "convert/substitution.h"
#include "convert/translation_containers.h"
#include "convert/word_containers.h"

namespace convert {

// Builds the record of the stored text `text` (`length` bytes) whose first `prefix` bytes equal
// the previous record's stored text (0 for a record that must decode alone). The prefix taken is
// limited by the header byte's field: 7 bytes, or an even number up to 14 for texts over 8 bytes.
// A record that shares nothing by choice counts as a base word. Returns the record's size.
static int build_word_record(const uint8_t* text, int length, int prefix, int32_t translation_length, uint8_t* record) {
  int shared = prefix;
  if (shared == 0) {
    g_run.stats.base_words += 1;
  } else if (length <= ShortTextLength) {
    shared = std::min(shared, MaxShortPrefix);
  } else {
    shared = std::min(shared & ~1, MaxLongPrefix);
  }
  int size = 0;
  record[size++] = pack_record_header(length, shared);
  size += pack_translation_length(translation_length, record + size);
  std::memcpy(record + size, text + shared, static_cast<size_t>(length - shared));
  return size + length - shared;
}

void build_word_records() {
  allocate_word_containers();
  uint8_t previous[256] = {};  // stored text of the last record built, across indexes
  for (int index = 0; index < IndexCount; ++index) {
    WordIndex& words = g_run.word_indexes[index];
    for (int32_t ordinal = 0; ordinal < static_cast<int32_t>(words.size()); ++ordinal) {
      WordEntry& word = words[ordinal];
      TranslationRef relative_ref = store_translation(index, word, ordinal);
      int32_t record_offset = word_container_fill(index);
      bool chunk_began = false;
      for (int level = 2; level <= 4 && word.keys.count >= level; ++level) {
        if (addidx(index, word.keys, word.keys.count, level, record_offset, relative_ref, ordinal, word.line)) {
          chunk_began = true;
        }
      }
      int prefix = chunk_began ? 0 : shared_prefix(word.text, word.length, previous);
      apply_substitutions(word, prefix);

      uint8_t record[MaxWordRecordSize];
      int size = build_word_record(word.text, word.length, prefix, word.translation_length, record);
      word.record_size = size;
      std::memcpy(previous, word.text, static_cast<size_t>(word.length) + 1);
      word_container_append(index, record, size);
    }
  }
}

}  // namespace convert
