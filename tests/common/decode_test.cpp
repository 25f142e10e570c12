// Decoding of CP1251 and UTF-8 texts into the internal code: unknown characters, special codes
// with their display values and keys, and the limit of 31 special codes.
#include "common/decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/message.h"

namespace {

// layout is declared before specials, so it is built before its address is passed. Decoding
// changes that copy's entries for special codes, so each Decoder starts from table S with no codes
// allocated.
struct Decoder {
  LayoutTable layout = LayoutTableS;
  SpecialCharacters specials = convert_special_characters(&layout);

  DecodedText last{};
  std::string decode(const std::string& source, EncodingMode mode = EncodingMode::utf8) {
    // The buffer is one byte longer than the source and filled with 0xAA, so a missing terminator
    // shows up as a failure. None of the cases decodes to more bytes than its source.
    std::vector<uint8_t> destination(source.size() + 1, 0xAA);
    last = decode_text(specials, reinterpret_cast<const uint8_t*>(source.c_str()), destination.data(), mode);
    EXPECT_EQ(destination[last.length], 0) << "terminator";
    return std::string(reinterpret_cast<const char*>(destination.data()), last.length);
  }
};

// In these cases multibyte_end is the output length up to the last character decoded from a two-
// or three-byte sequence, or from a cut-short lead of one, and 0 when there is none. For
// "ab\xD0\n", the ? at index 2 gives 3.
struct Case {
  const char* name;
  std::string input;   // UTF-8 source text
  std::string output;  // internal code
  int unknown;         // characters counted as unknown
  int specials;        // special codes allocated
  size_t multibyte_end;
};

// The cases pin down several rules. A lead cut short by another byte gives one counted ?, while a
// lead cut short by the end of the text gives nothing, except a four-byte lead. A four-byte
// sequence gives one counted ? per byte. Folds such as ĥ to h, the dashes to - or Ĳ to ? are not
// counted, but unknown characters are.
const Case Cases[] = {
    {"cyrillic", "Привет", "\xCF\xF0\xE8\xE2\xE5\xF2", 0, 0, 6},
    {"ascii and tab", "a\tb c\x01", "a\tb c\x01", 0, 0, 0},
    {"yo gets a special code", "ёж", "\x01\xE6", 0, 1, 2},
    {"capital yo is unknown", "Ёж", "?\xE6", 1, 0, 2},
    {"e acute and e macron share a code", "éē", "\x01\x01", 0, 1, 2},
    {"times and divide", "×÷×", "\x01\x02\x01", 0, 2, 3},
    {"ligature IJ folds to ? uncounted", "Ĳa", "?a", 0, 0, 1},
    {"h circumflex folds to ASCII", "ĥ", "h", 0, 0, 1},
    {"ellipsis", "a…", "a?", 1, 0, 2},
    {"dashes U+2010 to U+2015", "\xE2\x80\x90—–\xE2\x80\x95", "----", 0, 0, 4},
    {"next to the dashes", "\xE2\x80\x8F\xE2\x80\x96", "??", 2, 0, 2},
    {"byte order mark is decoded like any sequence",
     "\xEF\xBB\xBF"
     "ab",
     "?ab", 1, 0, 1},
    {"nbsp and guillemets", "\xC2\xA0«»", "???", 3, 0, 3},
    {"four-byte sequence", "a\xF0\x9F\x98\x80", "a????", 4, 0, 0},
    {"lone continuation byte", "\x80z", "?z", 1, 0, 0},
    {"stray continuation bytes", "a\x80\xBF\xA9z", "a???z", 3, 0, 0},
    // A lead byte cut short by a byte that is not a continuation byte: one "?", and that byte
    // is decoded in its own right.
    {"two-byte lead before a letter",
     "\xC3"
     "ab",
     "?ab", 1, 0, 1},
    {"three-byte lead before letters",
     "\xE2"
     "abc",
     "?abc", 1, 0, 1},
    {"Latin-1 e acute before #", "caf\xE9#coffee", "caf?#coffee", 1, 0, 4},
    {"Latin-1 i diaeresis inside a word", "na\xEFve#naive", "na?ve#naive", 1, 0, 3},
    {"two-byte lead before #", "a\xD0#b", "a?#b", 1, 0, 2},
    {"three-byte lead and continuation before #", "a\xE2\x80#b", "a?#b", 1, 0, 2},
    {"two-byte lead before a line feed", "ab\xD0\n", "ab?\n", 1, 0, 3},
    {"three-byte lead before a line feed", "ab\xE2\n", "ab?\n", 1, 0, 3},
    {"three-byte lead and continuation before a line feed", "ab\xE2\x80\r\n", "ab?\r\n", 1, 0, 3},
    {"three-byte lead before a letter and the end", "ab\xE2z", "ab?z", 1, 0, 3},
    {"two-byte lead before a lead", "\xC3\xC3\xA9", "?\x01", 1, 1, 2},
    {"three-byte lead before a two-byte letter", "\xE2\xD0\xB0", "?\xE0", 1, 0, 2},
    {"three-byte lead and continuation before a dash", "\xE2\x80\xE2\x80\x94", "?-", 1, 0, 2},
    {"two-byte lead before a four-byte lead", "\xC3\xF0#", "??#", 2, 0, 1},
    {"four-byte lead before #", "\xF0\x9F#b", "??#b", 2, 0, 0},
    {"two-byte lead at the end", "ab\xC3", "ab", 0, 0, 0},
    {"three-byte lead at the end", "ab\xE2", "ab", 0, 0, 0},
    {"three-byte sequence cut after two bytes", "ab\xE2\x80", "ab", 0, 0, 0},
    {"four-byte lead at the end", "ab\xF0", "ab?", 1, 0, 0},
    {"overlong ASCII", "\xC1\x81", "A", 0, 0, 1},
    {"overlong NUL",
     "\xC0\x80"
     "b",
     "?b", 1, 0, 1},
    {"copyright sign and ye with grave", "©\xD1\x90", "??", 2, 0, 2},
    {"special code inside a line", "caf\xC3\xA9 au lait", "caf\x01 au lait", 0, 1, 4},
};

// Each case gets a fresh Decoder, so special codes and unknown counts never carry from one case to
// the next.
TEST(DecodeText, Utf8Cases) {
  for (const Case& c : Cases) {
    Decoder decoder;
    EXPECT_EQ(decoder.decode(c.input), c.output) << c.name;
    EXPECT_EQ(decoder.specials.unknown_characters, c.unknown) << c.name;
    EXPECT_EQ(decoder.specials.count, c.specials) << c.name;
    EXPECT_EQ(decoder.last.multibyte_end, c.multibyte_end) << c.name;
  }
}

// The same texts in CP1251 mode come out unchanged, with nothing counted, no code allocated and
// multibyte_end 0.
TEST(DecodeText, Cp1251CopiesEveryTextByteForByte) {
  for (const Case& c : Cases) {
    Decoder decoder;
    EXPECT_EQ(decoder.decode(c.input, EncodingMode::cp1251), c.input) << c.name;
    EXPECT_EQ(decoder.specials.unknown_characters, 0) << c.name;
    EXPECT_EQ(decoder.specials.count, 0) << c.name;
    EXPECT_EQ(decoder.last.multibyte_end, 0u) << c.name;
  }
  Decoder decoder;
  // Stray continuation bytes and a lead, which would be broken in UTF-8 mode, are copied as they
  // are.
  EXPECT_EQ(decoder.decode("\xB8\xA8\xE0", EncodingMode::cp1251), "\xB8\xA8\xE0");
  // No special code was allocated, so the layout still equals table S.
  EXPECT_EQ(decoder.layout, LayoutTableS);
}

TEST(DecodeText, SpecialCodesKeepTheirDisplayAndKeyForTheRun) {
  Decoder decoder;
  EXPECT_EQ(decoder.decode("é"), "\x01");  // as if from the help text
  // The Decoder is reused, so é's code from the first call carries over and this call allocates
  // only codes 2 to 4.
  EXPECT_EQ(decoder.decode("ёёē×ĉċ"), "\x02\x02\x01\x03\x04\x04");
  const SpecialCharacters& s = decoder.specials;
  ASSERT_EQ(s.count, 4);
  EXPECT_EQ(s.yo_code, 2);
  // Code 1: é (ē folded), 2: ё shown as ë, 3: ×, 4: ć (ĉ and ċ folded).
  EXPECT_EQ(std::vector<int>(s.display, s.display + 4), (std::vector<int>{0xE9, 0xEB, 0xD7, 0x107}));
  // Entries 1 to 4 of the layout now hold the keys of codes 1 to 4, so × on code 3 gets key 0.
  EXPECT_EQ(std::vector<int>(decoder.layout.begin(), decoder.layout.begin() + 6), (std::vector<int>{0, 3, 3, 0, 2, 0}));
  EXPECT_EQ(decoder.layout[0xE9], LayoutTableS[0xE9]);  // only the special codes' entries change
}

TEST(DecodeText, ThirtyOneSpecialCodesAndNoMore) {
  // ё and 30 Latin letters that fold to nothing else.
  const std::string thirty_one = "ёÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ";
  struct LimitCase {
    const char* name;
    std::string first, last;  // `last` needs the 32nd code
  };
  // The second case moves ё to the end, so the code that ё needs is the 32nd rather than a Latin
  // letter's.
  const LimitCase cases[] = {
      {"a Latin letter after 31 codes", thirty_one, "ß"},
      {"yo after 31 codes", "ßÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ", "ё"},
  };
  for (const LimitCase& c : cases) {
    Decoder decoder;
    std::string decoded = decoder.decode(c.first);
    ASSERT_EQ(decoder.specials.count, 31) << c.name;
    // Every character takes a new one-byte code in order, so the 31st character lands at index 30
    // with code 0x1F.
    EXPECT_EQ(decoded[30], '\x1F') << c.name;
    EXPECT_EQ(decoder.decode(c.first), decoded) << c.name << ": known characters still decode";

    testing::internal::CaptureStderr();
    // Needing a 32nd code throws FatalError after the message is printed to standard error. That
    // stream is captured here to check the exact text, and the count stays at 31.
    EXPECT_THROW(decoder.decode("a" + c.last), FatalError) << c.name;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fatal: too many special characters\n") << c.name;
    EXPECT_EQ(decoder.specials.count, 31) << c.name;
  }
}

}  // namespace
