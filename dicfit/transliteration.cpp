// Spelling the characters that the format would store as "?", or that would stand in a word
// without a key, in characters it stores: other scripts in Latin letters (Unicode's Any-Latin
// transliteration, then Latin-ASCII so that no special code is needed), Cyrillic letters outside
// Russian in the closest Russian spelling, so that a Ukrainian, Belarusian, Serbian or Bulgarian
// word stays in one script and keeps its keys on the Russian layouts.
#include "dicfit/transliteration.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <string_view>

#include "common/exit_status.h"
#include "common/utf8.h"
#include "dicfit/unicode_names.h"

namespace dicfit {

// Cyrillic letters outside Russian (small letters; a capital takes the capital of the first
// letter) and their closest Russian spelling. Letters not listed that are a Russian letter with an
// accent (ѐ, ѝ, ӧ, Ё) lose the accent.
struct RussianSpelling {
  char16_t letter;
  const char* spelling;
};
static const RussianSpelling RussianSpellings[] = {
    // Ukrainian, Belarusian
    {u'і', "и"},
    {u'ї', "йи"},
    {u'є', "е"},
    {u'ґ', "г"},
    {u'ў', "у"},
    // Serbian, Macedonian
    {u'ђ', "дж"},
    {u'ѓ', "гь"},
    {u'ѕ', "дз"},
    {u'ј', "й"},
    {u'љ', "ль"},
    {u'њ', "нь"},
    {u'ћ', "ч"},
    {u'ќ', "кь"},
    {u'џ', "дж"},
    // Kazakh, Tatar, Bashkir, Tajik, Mongolian and others
    {u'ә', "а"},
    {u'ӕ', "ае"},
    {u'ғ', "г"},
    {u'ҕ', "г"},
    {u'қ', "к"},
    {u'ҡ', "к"},
    {u'ң', "н"},
    {u'ө', "о"},
    {u'ұ', "у"},
    {u'ү', "у"},
    {u'һ', "х"},
    {u'ҳ', "х"},
    {u'җ', "ж"},
    {u'ҙ', "з"},
    {u'ҫ', "с"},
    {u'ҷ', "ч"},
    // letters of the old orthography
    {u'ѣ', "е"},
    {u'ѳ', "ф"},
    {u'ѵ', "и"},
    {u'ѫ', "у"},
    {u'ѧ', "я"},
    {u'ѯ', "кс"},
    {u'ѱ', "пс"},
    {u'ѡ', "о"},
    {u'ѹ', "у"},
};

std::string russian_spelling(uint32_t code_point) {
  auto c = static_cast<UChar32>(code_point);
  UChar32 small = u_tolower(c);
  std::string spelling;
  for (const RussianSpelling& entry : RussianSpellings) {
    if (entry.letter == small) spelling = entry.spelling;
  }
  if (spelling.empty()) {
    // A Russian letter with an accent, or a listed one with an accent (ӫ), loses the accent.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString decomposed;
    if (U_FAILURE(status) || !nfd->getDecomposition(c, decomposed)) return "";
    UChar32 base = decomposed.char32At(0);
    if (script_group(static_cast<uint32_t>(base)) == RussianLetters) {
      append_utf8_code_point(spelling, static_cast<uint32_t>(base));
      return spelling;
    }
    return base != c && script_group(static_cast<uint32_t>(base)) == CyrillicOutsideRussian
               ? russian_spelling(static_cast<uint32_t>(base))
               : "";
  }
  if (u_isupper(c)) {
    // The first letter of the spelling is a small Russian letter, а to я: two bytes.
    std::string capital;
    append_utf8_code_point(
        capital,
        static_cast<uint32_t>(u_toupper(static_cast<UChar32>(((spelling[0] & 0x1F) << 6) | (spelling[1] & 0x3F)))));
    spelling.replace(0, 2, capital);
  }
  return spelling;
}

// Any-Latin, then Latin-ASCII for the letters that would need special codes; then the phonetic
// letters and signs of transcriptions that neither spells, in the ASCII letters that sound alike;
// last, the combining marks left (a stress mark on a Russian vowel) removed.
static const char LatinSpellingRules[] =
    ":: Any-Latin; :: Latin-ASCII;"
    "ə > e; ɐ > a; ɑ > a; ɒ > o; ɔ > o; ɛ > e; ɜ > e; ɘ > e; ɞ > e; ɪ > i; ɨ > i; ʊ > u; ʉ > u; ɯ > u; ʌ > a;"
    "ɤ > o; ɵ > o; ʏ > y; ʃ > sh; ʒ > zh; ʂ > sh; ʐ > zh; ɧ > sh; ʑ > z; ɹ > r; ɾ > r; ɽ > r; ɻ > r; ʀ > r;"
    "ʁ > r; ɡ > g; ɣ > g; ɢ > g; ɟ > j; ʝ > j; ɲ > ny; ɴ > n; ɳ > n; ɱ > m; ʎ > ly; ɬ > hl; ɮ > l; ɭ > l;"
    "ʟ > l; ɸ > f; ʋ > v; ɦ > h; ʜ > h; ʈ > t; ɖ > d; ʙ > b; ɰ > w; ʔ > \\'; ʕ > \\'; ʲ > j; ʰ > h; ʷ > w;"
    "ˈ > \\'; ˌ > ','; ː > ':'; ˑ > '.'; ‿ > '_'; ᵝ > ; ΄ > \\'; ・ > ' '; 〜 > '~';"
    ":: [:Nonspacing Mark:] Remove;";

static icu::Transliterator& latin_transliterator() {
  static std::unique_ptr<icu::Transliterator> transliterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createFromRules(
        "dicfit-latin", icu::UnicodeString::fromUTF8(LatinSpellingRules), UTRANS_FORWARD, where, status));
    if (U_FAILURE(status) || made == nullptr) {
      trouble("dicfit: cannot load Unicode's transliteration data: %s; check the ICU installation\n",
              u_errorName(status));
    }
    return made;
  }();
  return *transliterator;
}

bool needs_spelling(CharacterStorage& storage, uint32_t code_point) {
  if (code_point < 0x80) return false;
  const StoredCharacter& stored = stored_character(storage, code_point);
  return stored.unknown || (stored.special && stored.key == 0 && u_isalpha(static_cast<UChar32>(code_point)));
}

// Appends `spelling` to `out` without the "#" and control characters that would change the line.
static void append_spelling(std::string& out, std::string_view spelling) {
  for (char c : spelling) {
    if (c != '#' && (static_cast<unsigned char>(c) >= 0x20 || c == '\t')) out += c;
  }
}

// Appends the Latin spelling of `run` (UTF-8) to `out`.
static void append_latin(std::string& out, std::string_view run) {
  if (run.empty()) return;
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(run.data(), static_cast<int32_t>(run.size())));
  latin_transliterator().transliterate(text);
  std::string spelled;
  text.toUTF8String(spelled);
  append_spelling(out, spelled);
}

// The ideographic iteration mark (々, as in 人々), which repeats the Han character before it and
// which the transliteration does not spell, replaced by that character.
static void repeat_iterated(std::string& text) {
  static const std::string Mark = "\u3005";
  std::string previous;
  for (size_t i = 0, next = 0; i < text.size(); i = next) {
    int32_t code_point = next_code_point(text, i, next);
    if (text.compare(i, Mark.size(), Mark) == 0 && !previous.empty()) {
      text.replace(i, Mark.size(), previous);
      next = i + previous.size();
      continue;
    }
    previous = code_point >= 0 && is_han(static_cast<uint32_t>(code_point)) ? text.substr(i, next - i) : "";
  }
}

Transliterated transliterate_text(CharacterStorage& storage, std::string& text) {
  Transliterated result;
  std::string original;
  if (text.find("\u3005") != std::string::npos) {
    original = text;
    repeat_iterated(text);
  }
  std::string out;
  size_t run_start = 0;  // the characters for ICU gather from here to the current one
  size_t i = 0;
  auto flush = [&](size_t end) {
    append_latin(out, std::string_view(text).substr(run_start, end - run_start));
    run_start = end;
  };
  for (size_t next = 0; i < text.size(); i = next) {
    int32_t code_point = next_code_point(text, i, next);
    auto c = static_cast<uint32_t>(code_point);
    if (code_point < 0x80 || !needs_spelling(storage, c)) {
      flush(i);
      out.append(text, i, next - i);
      run_start = next;
      continue;
    }
    ScriptGroup group = script_group(c);
    if (group == CyrillicOutsideRussian || group == CapitalYo) {
      std::string spelling = russian_spelling(c);
      if (!spelling.empty()) {
        flush(i);
        out += spelling;
        run_start = next;
        continue;
      }
    }
    if (is_han(c)) result.han = true;
  }
  flush(i);
  result.changed = out != (original.empty() ? text : original);
  text.swap(out);
  return result;
}

}  // namespace dicfit
