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

static constexpr size_t DescriptionLimit = 4093;      // bytes of the description line
static constexpr size_t DictionaryLineLimit = 23999;  // bytes of one dictionary line; a longer one is discarded

std::vector<LegacyWordEntry> g_legacy_entries;
StringPool g_legacy_texts;

size_t decode_input_line(const uint8_t* raw, uint8_t* decoded) {
  return decode_utf8(g_dicpack_specials, raw, decoded).length;
}

void read_description(LineReader& reader) {
  std::vector<uint8_t> line(DescriptionLimit + 1);
  skip_bom(reader);
  // An empty input gives an empty description; the rest of a longer line is skipped.
  bool over_long = false;
  read_line(reader, line.data(), DescriptionLimit, over_long);
  size_t length = std::strlen(reinterpret_cast<const char*>(line.data()));  // a zero byte ends the text
  if (std::memchr(line.data(), '#', length) != nullptr && g_dicpack_settings.load_log != nullptr) {
    g_dicpack_settings.load_log->description_has_hash = true;
  } else if (std::memchr(line.data(), '#', length) != nullptr) {
    fatal("Seems that you forgot dictionary description\n(shoud be 1st line of input file)\n");
  }
  g_dicpack_settings.help_text = compose_help_text(line.data(), length);
}

// Notes the next line in the planner's log with the special characters its decoding met.
static LegacyLineFate& note_line(const char* reason) {
  LegacyLineFate& fate = g_dicpack_settings.load_log->lines.emplace_back();
  fate.reason = reason;
  fate.specials.swap(g_dicpack_specials.met);
  return fate;
}

// Why a line without an entry is discarded, for the planner; dicpack's warning names no reason.
static const char* discard_reason(bool over_long, const char* text, const char* hash) {
  static const std::string too_long = "line is over " + std::to_string(DictionaryLineLimit) + " bytes";
  if (over_long) return too_long.c_str();
  if (hash == nullptr) return "no `#' character";
  if (hash == text) return "empty word";
  return "empty translation";
}

void load_dictionary(LineReader& reader) {
  std::vector<uint8_t> raw(DictionaryLineLimit + 1);
  std::vector<uint8_t> decoded(DictionaryLineLimit + 1);
  long long line_number = 0;  // wide enough for any length of input
  bool over_long = false;
  while (read_line(reader, raw.data(), DictionaryLineLimit, over_long) > 0) {
    line_number += 1;
    // A line longer than the limit is discarded whole, undecoded.
    size_t length = over_long ? 0 : decode_input_line(raw.data(), decoded.data());
    while (length > 0 && (decoded[length - 1] == '\n' || decoded[length - 1] == '\r')) length -= 1;

    const char* text = reinterpret_cast<const char*>(decoded.data());
    const char* hash = static_cast<const char*>(std::memchr(text, '#', length));
    if (over_long || hash == nullptr || hash == text || hash == text + length - 1) {
      g_dicpack_stats.lines_discarded += 1;
      if (g_dicpack_settings.load_log != nullptr) {
        note_line(discard_reason(over_long, text, hash));
      } else {
        emit_message("warning: line %lld discarded\n", line_number);
      }
      continue;
    }
    LegacyWordEntry& entry = g_legacy_entries.emplace_back();
    size_t word_length = static_cast<size_t>(hash - text);
    entry.word = pool_store(g_legacy_texts, decoded.data(), word_length);
    entry.word_length = static_cast<uint32_t>(word_length);
    entry.translation = pool_store(g_legacy_texts, decoded.data() + word_length + 1, length - word_length - 1);
    entry.translation_length = static_cast<uint32_t>(length - word_length - 1);
    bool keyless = legacy_key_sequence(entry.word, entry.word_length, g_dicpack_settings.layout, entry.keys) == 0;
    if (g_dicpack_settings.load_log != nullptr) {
      if (keyless) {
        note_line("word has no key in the layout").stops = true;
        g_legacy_entries.pop_back();
      } else {
        note_line(nullptr).entry = g_legacy_entries.size() - 1;
      }
      continue;
    }
    if (keyless) {
      fatal("error at line %lld, word %s\n", line_number, reinterpret_cast<const char*>(entry.word));
    }
  }
}

}  // namespace dicpack
