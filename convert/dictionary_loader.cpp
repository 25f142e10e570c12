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

// Notes the next line in the log with the characters its decoding met.
static LineFate& note_line(LoadLog& log) {
  LineFate& fate = log.lines.emplace_back();
  fate.unknown_characters = g_specials.unknown_characters - log.unknown_so_far;
  log.unknown_so_far = g_specials.unknown_characters;
  fate.specials.swap(g_specials.met);
  return fate;
}

void warn_discarded(int64_t line_number, const char* reason) {
  g_stats.lines_discarded += 1;
  if (g_settings.load_log != nullptr) {
    note_line(*g_settings.load_log).reason = reason;
    return;
  }
  emit_message("warning: line %lld discarded: %s\n", static_cast<long long>(line_number), reason);
}

WordEntry& add_loaded_word(const uint8_t* word, int32_t word_length, const KeySequence& keys,
                           const uint8_t* translation, int32_t translation_length) {
  WordEntry& entry = add_word_entry(index_number(keys));
  entry.text = pool_store(g_pool, word, static_cast<size_t>(word_length));
  entry.length = word_length;
  entry.keys = keys;
  entry.translation = pool_store(g_pool, translation, static_cast<size_t>(translation_length));
  entry.translation_length = translation_length;
  g_stats.words_loaded += 1;
  if (g_settings.load_log != nullptr) {
    LineFate& fate = note_line(*g_settings.load_log);
    fate.index = index_number(keys);
    fate.ordinal = static_cast<int32_t>(g_word_indexes[fate.index].size() - 1);
  }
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

// Checks one decoded, trimmed line of `length` bytes and keeps it as a WordEntry. Returns the
// reason the line is discarded, or nullptr when it was accepted.
static const char* accept_line(uint8_t* line, size_t length) {
  auto* hash = static_cast<uint8_t*>(std::memchr(line, '#', length));
  if (hash == nullptr) return "no `#' character";
  *hash = 0;
  line[length] = 0;
  uint8_t* word = line;
  uint8_t* translation = hash + 1;
  auto word_length = static_cast<int32_t>(hash - line);
  auto translation_length = static_cast<int32_t>(line + length - translation);

  if (word_length < MinWordLength) return "word is <2 characters";
  if (word_length > MaxWordLength) return "word is >31 characters";
  if (translation_length == 0) return "empty translation";
  if (translation_length > MaxTranslationLength) return "translation is >16k characters";
  KeySequence keys;
  if (make_key_sequence(word, g_settings.layout, keys) < 2) return "key length is less than 2";
  add_loaded_word(word, word_length, keys, translation, translation_length);
  return nullptr;
}

void load_dictionary(int fd) {
  LineReader reader;
  line_reader_open(reader, fd);
  if (g_settings.encoding == EncodingMode::utf8) skip_bom(reader);

  uint8_t* raw = g_buffers.raw_line.data();
  uint8_t* decoded = g_buffers.decoded_line.data();
  int64_t line_number = 0;  // counts every line read; a huge file must not overflow it
  bool over_long = false;
  while (read_line(reader, raw, MaxLineLength, over_long) > 0) {
    line_number += 1;
    if (over_long) {
      warn_discarded(line_number, "line is >32k characters");
      continue;
    }
    DecodedText text = decode_text(g_specials, raw, decoded, g_settings.encoding);
    const char* reason = accept_line(decoded, trimmed_length(decoded, text));
    if (reason != nullptr) warn_discarded(line_number, reason);
  }
  if (g_stats.words_loaded == 0 && g_settings.load_log == nullptr) fatal("fatal: no words loaded\n");
}

}  // namespace convert
