// Dictionary loading: the word#translation lines of the input file become WordEntries in the
// WordIndexes of their first two keys; bad lines are discarded with numbered warnings.
#include "convert/dictionary_loader.h"

#include <unistd.h>

#include <cstring>

#include "common/key_sequence.h"
#include "common/line_reader.h"
#include "common/message.h"
#include "convert/run_state.h"
#include "convert/word_index.h"

namespace convert {

// A longer line is discarded whole, with one warning.
static constexpr size_t MaxLineLength = WorkBufferSize - 1;

// The warning's text of each DiscardReason, in the order of the enum.
static const char* const DiscardReasonTexts[] = {
    "",
    "line is >32k characters",
    "no `#' character",
    "word is <2 characters",
    "word is >31 characters",
    "empty translation",
    "translation is >16k characters",
    "key length is less than 2",
};

const char* discard_reason_text(DiscardReason reason) { return DiscardReasonTexts[static_cast<int>(reason)]; }

void warn_discarded(int64_t line_number, DiscardReason reason) {
  g_run.stats.lines_discarded += 1;
  if (g_run.settings.planning) return;
  emit_message("warning: line %lld discarded: %s\n", static_cast<long long>(line_number), discard_reason_text(reason));
}

WordEntry& add_loaded_word(int64_t line, const uint8_t* word, int32_t word_length, const KeySequence& keys,
                           const uint8_t* translation, int32_t translation_length) {
  WordEntry& entry = add_word_entry(index_number(keys));
  entry.text = pool_store(g_run.pool, word, static_cast<size_t>(word_length));
  entry.length = word_length;
  entry.keys = keys;
  entry.translation = pool_store(g_run.pool, translation, static_cast<size_t>(translation_length));
  entry.translation_length = translation_length;
  entry.line = line;
  g_run.stats.words_loaded += 1;
  return entry;
}

// Length of the decoded line without its trailing control bytes, blanks and line end (bytes 1 to
// 32). A byte that decoding produced from a multi-byte UTF-8 sequence is never removed, even when
// it is a special code below 33: the trim stops at `decoded.multibyte_end`.
static size_t trimmed_length(const uint8_t* line, const DecodedText& decoded) {
  size_t length = decoded.length;
  while (length > decoded.multibyte_end && line[length - 1] >= 1 && line[length - 1] <= ' ') length -= 1;
  return length;
}

// Checks line `line_number`, decoded and trimmed to `length` bytes, and keeps it as a WordEntry.
// Returns why the line is discarded, or DiscardReason::none when it was accepted.
static DiscardReason accept_line(int64_t line_number, uint8_t* line, size_t length) {
  auto* hash = static_cast<uint8_t*>(std::memchr(line, '#', length));
  if (hash == nullptr) return DiscardReason::no_hash;
  *hash = 0;
  line[length] = 0;
  uint8_t* word = line;
  uint8_t* translation = hash + 1;
  auto word_length = static_cast<int32_t>(hash - line);
  auto translation_length = static_cast<int32_t>(line + length - translation);

  if (word_length < MinWordLength) return DiscardReason::word_too_short;
  if (word_length > MaxWordLength) return DiscardReason::word_too_long;
  if (translation_length == 0) return DiscardReason::empty_translation;
  if (translation_length > MaxTranslationLength) return DiscardReason::translation_too_long;
  KeySequence keys;
  if (make_key_sequence(word, g_run.settings.layout, keys) < 2) return DiscardReason::too_few_keys;
  add_loaded_word(line_number, word, word_length, keys, translation, translation_length);
  return DiscardReason::none;
}

void load_dictionary(int fd) {
  LineReader reader;
  line_reader_open(reader, fd);
  if (g_run.settings.encoding == EncodingMode::utf8) skip_bom(reader);

  uint8_t* raw = g_run.buffers.raw_line.data();
  uint8_t* decoded = g_run.buffers.decoded_line.data();
  SpecialCharacters& specials = g_run.specials;
  int64_t line_number = 0;  // counts every line read; a huge file must not overflow it
  bool over_long = false;
  while (read_line(reader, raw, MaxLineLength, over_long) > 0) {
    line_number += 1;
    int64_t unknown_before = specials.unknown_characters;
    DiscardReason reason = DiscardReason::line_too_long;
    if (!over_long) {
      DecodedText text = decode_text(specials, raw, decoded, g_run.settings.encoding);
      reason = accept_line(line_number, decoded, trimmed_length(decoded, text));
    }
    if (reason != DiscardReason::none) warn_discarded(line_number, reason);
    if (g_run.settings.planning) {
      LineFate& fate = g_run.planning.line_fates.emplace_back();
      fate.reason = reason;
      fate.unknown_characters = specials.unknown_characters - unknown_before;
      fate.specials.swap(specials.met);
    }
  }
  if (g_run.stats.words_loaded == 0 && !g_run.settings.planning) fatal("fatal: no words loaded\n");
}

}  // namespace convert
