// The five LayoutTables, the LayoutHelpTexts, the LatinFoldTable and the LatinKeyTable, each
// checked against the layout lists as a user reads them (letters written out in UTF-8).
#include "common/layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/latin_tables.h"

// Code points of a UTF-8 text (only one- and two-byte sequences occur in these lists).
static std::vector<uint32_t> code_points(const std::string& utf8) {
  // Decodes by the lead byte alone: below 0x80 one byte, below 0xE0 two, otherwise three. The
  // three-byte branch is reached by the arrow U+2192 in the fold lists. For example, D0 96 gives
  // (0x10 << 6) | 0x16 = U+0416.
  std::vector<uint32_t> points;
  for (size_t i = 0; i < utf8.size();) {
    auto b = static_cast<uint8_t>(utf8[i]);
    if (b < 0x80) {
      points.push_back(b);
      i += 1;
    } else if (b < 0xE0) {
      points.push_back(((b & 0x1Fu) << 6) | (static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu));
      i += 2;
    } else {
      points.push_back(((b & 0x0Fu) << 12) | ((static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu) << 6) |
                       (static_cast<uint8_t>(utf8[i + 2]) & 0x3Fu));
      i += 3;
    }
  }
  return points;
}

// The internal code of an ASCII character or a Cyrillic letter А to я (CP1251 positions).
static uint8_t internal_code(uint32_t code_point) {
  // ASCII passes through unchanged. Cyrillic moves down to 192 onward, so U+0430 becomes 0x430 -
  // 0x410 + 192 = 224. Any other code point is reported but still converted.
  if (code_point < 0x80) return static_cast<uint8_t>(code_point);
  EXPECT_TRUE(code_point >= 0x410 && code_point <= 0x44F) << code_point;
  return static_cast<uint8_t>(code_point - 0x410 + 192);
}

static std::vector<uint8_t> internal_text(const std::string& utf8) {
  std::vector<uint8_t> bytes;
  for (uint32_t p : code_points(utf8)) bytes.push_back(internal_code(p));
  return bytes;
}

struct KeyList {
  int key;
  const char* characters;  // separated by blanks
};

// Starts from an all-zero table, so every code no list mentions is expected to have key 0. Listing
// the same character twice is reported.
static LayoutTable expected_layout(const std::vector<KeyList>& lists) {
  LayoutTable table{};
  for (const KeyList& list : lists) {
    for (uint32_t p : code_points(list.characters)) {
      if (p == ' ') continue;
      uint8_t code = internal_code(p);
      EXPECT_EQ(table[code], 0) << "listed twice: " << int(code);
      table[code] = static_cast<uint8_t>(list.key);
    }
  }
  return table;
}

// Letters on the keys of a phone keypad, capitals and small letters alike.
static const std::vector<KeyList> LatinLists = {
    {2, "A B C a b c"}, {3, "D E F d e f"},     {4, "G H I g h i"}, {5, "J K L j k l"},
    {6, "M N O m n o"}, {7, "P Q R S p q r s"}, {8, "T U V t u v"}, {9, "W X Y Z w x y z"},
};

static std::vector<KeyList> numeric_lists() {
  std::vector<KeyList> lists = LatinLists;
  // Digits follow the letters: 1 shares key 2 with 2, and 0 shares key 9 with 9.
  lists.insert(lists.end(), {{2, "1 2"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "6"}, {7, "7"}, {8, "8"}, {9, "9 0"}});
  return lists;
}

TEST(LayoutTables, EveryEntryMatchesTheLayoutLists) {
  struct Case {
    const char* name;
    const LayoutTable& table;
    std::vector<KeyList> lists;
  };
  const Case cases[] = {
      {"e", LayoutTableE, LatinLists},
      {"1", LayoutTable1, numeric_lists()},
      {"s",
       LayoutTableS,
       {{2, "А Б В Г а б в г"},
        {3, "Д Е Ж З д е ж з"},
        {4, "И Й К Л и й к л"},
        {5, "М Н О м н о"},
        {6, "П Р С п р с"},
        {7, "Т У Ф Х т у ф х"},
        {8, "Ц Ч Ш Щ Ъ ц ч ш щ ъ"},
        {9, "Ы Ь Э Ю Я ы ь э ю я"}}},
      {"n",
       LayoutTableN,
       {{2, "А Б В Г а б в г"},
        {3, "Д Е Ж З д е ж з"},
        {4, "И Й К Л и й к л"},
        {5, "М Н О П м н о п"},
        {6, "Р С Т У р с т у"},
        {7, "Ф Х Ц Ч ф х ц ч"},
        {8, "Ш Щ Ъ Ы ш щ ъ ы"},
        {9, "Ь Э Ю Я ь э ю я"}}},
      {"t",
       LayoutTableT,
       {{2, "А Б Ц а б ц"},
        {3, "Д Е Ф Э д е ф э"},
        {4, "Г И Х Ч г и х ч"},
        {5, "Ж Й К Л ж й к л"},
        {6, "М Н О м н о"},
        {7, "П Р С п р с"},
        {8, "В Т У Ю в т у ю"},
        {9, "З Ш Щ Ъ Ы Ь Я з ш щ ъ ы ь я"}}},
  };
  for (const Case& c : cases) {
    LayoutTable expected = expected_layout(c.lists);
    // All 256 codes are compared, so a stray entry anywhere in a table fails, not only a wrong key
    // for a listed letter.
    for (int code = 0; code < 256; ++code) {
      EXPECT_EQ(int(c.table[code]), int(expected[code])) << "layout " << c.name << ", code " << code;
    }
  }
}

TEST(LayoutHelpTexts, AreTheKeypadListsInTheInternalCode) {
  struct Case {
    ByteText text;
    const char* expected;
  };
  const Case cases[] = {
      {LayoutHelpTextBlank.text(), " "},
      {LayoutHelpTextS.text(), "\n\nРаскладка\nклавиатуры:\n       абвг дежз\nийкл мно прс\nтуфх цчшщъ ыьэюя\n"},
      {LayoutHelpTextN.text(), "\n\nРаскладка\nклавиатуры:\n       абвг дежз\nийкл мноп рсту\nфхцч шщъы ьэюя\n"},
      {LayoutHelpTextT.text(), "\n\nРаскладка\nклавиатуры:\n       абц дефэ\nгхич йклж мно\nпрс тувю шщызьъя\n"},
  };
  for (const Case& c : cases) {
    // The expected texts are written in UTF-8 and converted to the internal code before the
    // byte-for-byte comparison.
    std::vector<uint8_t> expected = internal_text(c.expected);
    EXPECT_EQ(std::vector<uint8_t>(c.text.bytes, c.text.bytes + c.text.length), expected) << c.expected;
    // The blank text is a single space. Every other help text must be exactly 71 bytes long.
    if (expected.size() > 1) {
      EXPECT_EQ(c.text.length, 71u);
    }
  }
}

// Each of the 128 code points U+0100 to U+017F must appear exactly once across the groups. The
// first group folds to itself, the next three fold to the character after the arrow, and the last
// folds to a question mark.
TEST(LatinFoldTable, EveryCodePointFallsInItsGroup) {
  // Each token is a code point alone (unchanged, or "?" in the last list) or "X→Y".
  struct Group {
    const char* tokens;
    bool to_question_mark;
  };
  const Group groups[] = {
      {"Ą ą Ć ć Č č Ď ď Ę ę Ě ě Ğ ğ İ ı Ĺ ĺ Ľ ľ Ł ł Ń ń Ň ň Ő ő Ř ř Ś ś Ş ş Š š Ť ť Ů ů Ű ű Ź ź Ż ż Ž ž", false},
      {"Ā→Ã ā→ã Ă→Å ă→å Đ→Ð đ→ð Ē→É ē→é Ė→É ė→é Ĩ→Í ĩ→í Ī→Í ī→í Ĭ→Î ĭ→î Ō→Õ ō→õ Ŏ→Ô ŏ→ô Ũ→Ú ũ→ú "
       "Ū→Ú ū→ú Ŭ→Û ŭ→û Ŷ→Ý ŷ→ý Ÿ→Ý",
       false},
      {"Ĉ→Ć ĉ→ć Ċ→Ć ċ→ć Ĕ→Ě ĕ→ě Ĝ→Ğ ĝ→ğ Ġ→Ğ ġ→ğ Ģ→Ğ ģ→ğ Ļ→Ł ļ→ł Ŀ→Ĺ ŀ→ĺ Ņ→Ň ņ→ň ŉ→ń Ŋ→Ń ŋ→ń Ŕ→Ř "
       "ŕ→ř Ŗ→Ř ŗ→ř Ŝ→Š ŝ→š Ţ→Ť ţ→ť Ŧ→Ť ŧ→ť",
       false},
      {"Ĥ→H ĥ→h Ħ→H ħ→h Į→I į→i Ĵ→J ĵ→j Ķ→K ķ→k ĸ→K Ų→U ų→u Ŵ→W ŵ→w", false},
      {"Ĳ ĳ Œ œ ſ", true},
  };
  std::vector<int> seen(128, 0);
  for (const Group& group : groups) {
    std::vector<uint32_t> points = code_points(group.tokens);
    for (size_t i = 0; i < points.size(); ++i) {
      if (points[i] == ' ') continue;
      uint32_t from = points[i];
      // Without an arrow the target is the character itself, or '?' in the last group. An arrow
      // consumes the next two code points, so the loop skips past the target.
      uint32_t to = group.to_question_mark ? '?' : from;
      if (i + 2 < points.size() && points[i + 1] == 0x2192) {  // →
        to = points[i + 2];
        i += 2;
      }
      // Stops the test before a code point outside the range could index past the end of seen.
      ASSERT_TRUE(from >= 0x100 && from <= 0x17F) << from;
      seen[from - 0x100] += 1;
      EXPECT_EQ(fold_latin(from), to) << "U+" << std::hex << from;
    }
  }
  // A count of 0 means a code point is missing from every group, and 2 means it is listed twice.
  for (int i = 0; i < 128; ++i) EXPECT_EQ(seen[i], 1) << "U+" << std::hex << 0x100 + i;
  EXPECT_EQ(fold_latin(0xE9), 0xE9u);  // below U+0100 nothing is folded
}

TEST(LatinKeyTable, EveryCodePointHasTheKeyOfItsRow) {
  // Key 0 lists the characters that have no key. Together the rows cover U+00C0 to U+017F, 192
  // code points, each exactly once.
  const KeyList rows[] = {
      {0, "× Þ ÷ þ ſ"},
      {2, "À Á Â Ã Ä Å Æ Ç à á â ã ä å æ ç Ā ā Ă ă Ą ą Ć ć Ĉ ĉ Ċ ċ Č č"},
      {3, "È É Ê Ë Ð è é ê ë ð Ď ď Đ đ Ē ē Ĕ ĕ Ė ė Ę ę Ě ě"},
      {4, "Ì Í Î Ï ì í î ï Ĝ ĝ Ğ ğ Ġ ġ Ģ ģ Ĥ ĥ Ħ ħ Ĩ ĩ Ī ī Ĭ ĭ Į į İ ı Ĳ ĳ"},
      {5, "Ĵ ĵ Ķ ķ ĸ Ĺ ĺ Ļ ļ Ľ ľ Ŀ ŀ Ł ł"},
      {6, "Ñ Ò Ó Ô Õ Ö Ø ñ ò ó ô õ ö ø Ń ń Ņ ņ Ň ň ŉ Ŋ ŋ Ō ō Ŏ ŏ Ő ő Œ œ"},
      {7, "ß Ŕ ŕ Ŗ ŗ Ř ř Ś ś Ŝ ŝ Ş ş Š š"},
      {8, "Ù Ú Û Ü ù ú û ü Ţ ţ Ť ť Ŧ ŧ Ũ ũ Ū ū Ŭ ŭ Ů ů Ű ű Ų ų"},
      {9, "Ý ý ÿ Ŵ ŵ Ŷ ŷ Ÿ Ź ź Ż ż Ž ž"},
  };
  std::vector<int> seen(192, 0);
  for (const KeyList& row : rows) {
    for (uint32_t p : code_points(row.characters)) {
      if (p == ' ') continue;
      ASSERT_TRUE(p >= 0xC0 && p <= 0x17F) << p;
      seen[p - 0xC0] += 1;
      EXPECT_EQ(int(latin_key(p)), row.key) << "U+" << std::hex << p;
    }
  }
  for (int i = 0; i < 192; ++i) EXPECT_EQ(seen[i], 1) << "U+" << std::hex << 0xC0 + i;
}
