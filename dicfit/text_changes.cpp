// The pass over the input lines that dicfit -o makes before the fit: decomposed letters composed
// (NFC) where that stores them, and with --transliterate every character that the format would
// store as "?" spelled in characters it stores. The fit works on the changed lines, numbered as
// the input's; the report names the lines changed.
#include "dicfit/text_changes.h"

#include <string>
#include <string_view>

#include "common/composed_text.h"
#include "common/utf8.h"
#include "dicfit/character_storage.h"
#include "dicfit/report_text.h"
#include "dicfit/transliteration.h"
#include "dicfit/unicode_names.h"

namespace dicfit {

// Whether `text` is ASCII alone, which the pass leaves as it is.
static bool all_ascii(std::string_view text) {
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    if (!ascii_block(text.data() + i)) return false;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  }
  return true;
}

// Whether the word of `line` (before its first "#") holds kana.
static bool word_holds_kana(std::string_view line) {
  std::string_view word = line.substr(0, line.find('#'));
  for (size_t i = 0, next = 0; i < word.size(); i = next) {
    int32_t code_point = next_code_point(word, i, next);
    if (code_point >= 0x80 && is_kana(static_cast<uint32_t>(code_point))) return true;
  }
  return false;
}

// Changes the line `text` (number `line`, `unknown` of its characters stored as "?", `composes`
// when composing may change one of them) as the pass does, noting what it did; `unknown` becomes
// what is left stored as "?".
static void change_line(const Options& options, CharacterStorage& storage, size_t line, bool composes,
                        std::string& text, int64_t& unknown, TextChanges& changes) {
  if (composes) {
    std::string composed = text;
    std::string scratch;
    if (compose_nfc(composed, scratch) == nullptr && composed != text) {
      int64_t unknown_composed = unknown_characters(storage, composed);
      if (unknown_composed < unknown) {
        text.swap(composed);
        unknown = unknown_composed;
        changes.composed.push_back(line);
      }
    }
  }
  if (options.transliterate) {
    if (word_holds_kana(text)) changes.words_hold_kana = true;
    Transliterated spelled = transliterate_text(storage, text);
    if (spelled.changed) {
      changes.transliterated.push_back(line);
      unknown = unknown_characters(storage, text);
    }
    if (spelled.han) changes.han.push_back(line);
  }
}

bool change_text(const Options& options, const InputText& input, size_t first_line, InputText& changed,
                 TextChanges& changes) {
  changes = {};
  if ((!options.legacy && options.encoding != EncodingMode::utf8) || line_count(input) < first_line) return false;
  CharacterStorage storage = character_storage(options);
  std::vector<uint8_t> bytes;  // the changed text, from the first line changed on
  bool changing = false;
  std::string text;
  for (size_t line = first_line; line <= line_count(input); ++line) {
    std::string_view body = line_without_end(input, line);
    std::string_view whole = input_line(input, line);
    bool ascii = all_ascii(body);
    bool composes = false;
    int64_t unknown = ascii ? 0 : unknown_characters(storage, body, &composes);
    bool rewritten = false;
    // --transliterate spells a letter without a key (þ) too, which is not stored as "?".
    if (!ascii && ((unknown > 0 && composes) || options.transliterate)) {
      text.assign(body);
      change_line(options, storage, line, composes, text, unknown, changes);
      rewritten = text != body;
    }
    if (unknown > 0) {
      changes.unknown_left += unknown;
      changes.unknown_lines.push_back(line);
    }
    if (rewritten && !changing) {
      bytes.assign(input.bytes.begin(), input.bytes.begin() + static_cast<std::ptrdiff_t>(input.line_starts[line - 1]));
      changing = true;
    }
    if (rewritten) {
      bytes.insert(bytes.end(), text.begin(), text.end());
      bytes.insert(bytes.end(), whole.begin() + static_cast<std::ptrdiff_t>(body.size()), whole.end());
    } else if (changing) {
      bytes.insert(bytes.end(), whole.begin(), whole.end());
    }
  }
  if (!changing) return false;
  changed = {};
  changed.bytes.swap(bytes);
  changed.bom_length = input.bom_length;
  find_lines(changed);
  return true;
}

void report_text_changes(const Options& options, const TextChanges& changes) {
  if (changes.composed.empty() && changes.transliterated.empty() && changes.unknown_left == 0) return;
  report("\nChanges before the fit\n");
  if (!changes.composed.empty()) {
    report_group(counted(changes.composed.size(), "line") +
                     " composed (NFC): their decomposed letters are now stored as letters",
                 changes.composed, "");
  }
  if (!changes.transliterated.empty()) {
    report_group(counted(changes.transliterated.size(), "line") +
                     " transliterated: their characters that would be stored as \"?\" are spelled in "
                     "letters the format stores",
                 changes.transliterated, "");
  }
  if (!changes.han.empty() && changes.words_hold_kana) {
    report_group(counted(changes.han.size(), "line") +
                     " with kanji, spelled as Chinese (Mandarin) reads them, not as Japanese does: the words "
                     "hold kana, so the text is Japanese",
                 changes.han, "where the Japanese reading matters, write the kanji in kana before fitting");
  }
  if (changes.unknown_left > 0) {
    report_group(counted(static_cast<size_t>(changes.unknown_left), "character") + " still stored as \"?\"",
                 changes.unknown_lines,
                 options.transliterate ? "they have no spelling in letters the format stores: replace them by hand"
                                       : "--transliterate spells them in letters the format stores");
  }
}

}  // namespace dicfit
