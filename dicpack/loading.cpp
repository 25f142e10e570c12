// Loading the dictionary text from standard input: the description line, the decoding of every
// line into the internal code, key sequences and the accepted word entries.
#include "dicpack/loading.h"

#include <cstring>
#include <string>

#include "common/decode.h"
#include "common/message.h"
#include "dicpack/help_text.h"
#include "dicpack/run_state.h"

namespace dicpack {

const char* line_reason_text(LineReason reason) {
  // In the order of the enum.
  static const std::string Texts[] = {
      "",
      "line is over " + std::to_string(DictionaryLineLimit) + " bytes",
      "no `#' character",
      "empty word",
      "empty translation",
      "word has no key in the layout",
  };
  return Texts[static_cast<int>(reason)].c_str();
}

size_t decode_input_line(const uint8_t* raw, uint8_t* decoded) {
  return decode_utf8(g_run.specials, raw, decoded).length;
}

void read_description(LineReader& reader) {
  std::vector<uint8_t> line(DescriptionLimit + 1);
  skip_bom(reader);
  // An empty input gives an empty description; the rest of a longer line is skipped.
  bool over_long = false;
  read_line(reader, line.data(), DescriptionLimit, over_long);
  size_t length = std::strlen(reinterpret_cast<const char*>(line.data()));  // a zero byte ends the text
  if (std::memchr(line.data(), '#', length) != nullptr) {
    if (!g_run.settings.planning)
      fatal("Seems that you forgot dictionary description\n(shoud be 1st line of input file)\n");
    g_run.planning.description_has_hash = true;
  }
  g_run.settings.help_text = compose_help_text(line.data(), length);
}

// Why the decoded line of `length` bytes at `text` is not an entry (LineReason::none when it is
// one, keys aside).
static LineReason line_reason(bool over_long, const char* text, size_t length, const char* hash) {
  if (over_long) return LineReason::line_too_long;
  if (hash == nullptr) return LineReason::no_hash;
  if (hash == text) return LineReason::empty_word;
  if (hash == text + length - 1) return LineReason::empty_translation;
  return LineReason::none;
}

void load_dictionary(LineReader& reader) {
  std::vector<uint8_t> raw(DictionaryLineLimit + 1);
  std::vector<uint8_t> decoded(DictionaryLineLimit + 1);
  const bool planning = g_run.settings.planning;
  long long line_number = 0;  // wide enough for any length of input
  bool over_long = false;
  while (read_line(reader, raw.data(), DictionaryLineLimit, over_long) > 0) {
    line_number += 1;
    // A line longer than the limit is discarded whole, undecoded.
    size_t length = over_long ? 0 : decode_input_line(raw.data(), decoded.data());
    while (length > 0 && (decoded[length - 1] == '\n' || decoded[length - 1] == '\r')) length -= 1;

    const char* text = reinterpret_cast<const char*>(decoded.data());
    const char* hash = static_cast<const char*>(std::memchr(text, '#', length));
    LineReason reason = line_reason(over_long, text, length, hash);
    if (reason == LineReason::none) {
      LegacyWordEntry& entry = g_run.entries.emplace_back();
      size_t word_length = static_cast<size_t>(hash - text);
      entry.word = pool_store(g_run.texts, decoded.data(), word_length);
      entry.word_length = static_cast<uint32_t>(word_length);
      entry.translation = pool_store(g_run.texts, decoded.data() + word_length + 1, length - word_length - 1);
      entry.translation_length = static_cast<uint32_t>(length - word_length - 1);
      entry.line = line_number;
      if (legacy_key_sequence(entry.word, entry.word_length, g_run.settings.layout, entry.keys) == 0) {
        if (!planning) fatal("error at line %lld, word %s\n", line_number, reinterpret_cast<const char*>(entry.word));
        g_run.entries.pop_back();
        reason = LineReason::no_key;
      }
    } else {
      g_run.stats.lines_discarded += 1;
      if (!planning) emit_message("warning: line %lld discarded\n", line_number);
    }
    if (planning) {
      LineFate& fate = g_run.planning.line_fates.emplace_back();
      fate.reason = reason;
      fate.specials.swap(g_run.specials.met);
    }
  }
}

}  // namespace dicpack
