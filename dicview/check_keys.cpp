// The checks both formats make of their key tables, special codes and entry texts.
#include "dicview/check_keys.h"

#include <cstring>

#include "common/latin_tables.h"
#include "dicview/check_report.h"

namespace dicview {

// A shown character passes only if it lies in U+00C0 to U+017F and fold_latin leaves it unchanged.
// Only then is its key compared with the one latin_key gives, so each special code gets at most
// one report.
void check_special_code(const char* path, int code, uint32_t shown, uint8_t key) {
  if (shown < 0xC0 || shown > 0x17F || fold_latin(shown) != shown) {
    report_problem("%s: special code %i shows U+%04X, which no special code stands for\n", path, code, shown);
  } else if (key != latin_key(shown)) {
    report_problem("%s: special code %i (U+%04X) has key %u, not %u\n", path, code, shown, key, latin_key(shown));
  }
}

void check_layout_keys(const char* path, const char* table_name, const LayoutTable& keys, const NamedLayout* layout,
                       const std::function<bool(int)>& is_special) {
  // Walks all 256 internal codes. A key outside the layout range is reported without the layout
  // comparison, so each code gives at most one problem.
  for (int c = 0; c < 256; ++c) {
    uint8_t key = keys[c];
    // Codes for which is_special returns true are never compared with the layout, and with a null
    // layout only the range test runs.
    if (!is_layout_key(key)) {
      report_problem("%s: %s: internal code %i has key %u\n", path, table_name, c, key);
    } else if (layout != nullptr && !is_special(c) && key != (*layout->table)[c]) {
      report_problem("%s: %s: internal code %i has key %u, but layout %s gives it %u\n", path, table_name, c, key,
                     layout->code, (*layout->table)[c]);
    }
  }
}

void report_unwritten_bytes(const char* path, const std::string& name, size_t offset, const uint8_t* word,
                            size_t word_length, const uint8_t* translation, size_t translation_length,
                            bool line_feed_is_special) {
  // The "#" test runs before the early return, so it applies whether or not line feeds are
  // special.
  if (std::memchr(word, '#', word_length) != nullptr) {
    report_problem("%s: word \"%s\" at offset %zu holds a \"#\", which no converter stores in a word\n", path,
                   name.c_str(), offset);
  }
  if (line_feed_is_special) return;
  // Both line feed tests are skipped when the caller passes line_feed_is_special as true.
  if (std::memchr(word, '\n', word_length) != nullptr) {
    report_problem("%s: word \"%s\" at offset %zu holds a line feed\n", path, name.c_str(), offset);
  }
  if (std::memchr(translation, '\n', translation_length) != nullptr) {
    report_problem("%s: the translation of word \"%s\" at offset %zu holds a line feed\n", path, name.c_str(), offset);
  }
}

}  // namespace dicview
