// dicimport's text rules in-process: one-line translations, words found without regard to case,
// and markup removal.
#include "dicimport/text.h"

#include <gtest/gtest.h>

#include "dicimport/markup.h"

using namespace dicimport;

TEST(DicimportText, OneLineJoinsLinesCollapsesBlanksAndRemovesControls) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"  one\n\n  two  \r\n three\n", "one; two; three"},
      {"a \t  b\tc", "a b c"},
      {"bell\x07"
       "and\x7F"
       "del",
       "bellanddel"},
      {"c1\xC2\x85"
       "end \xC2\xA0 nbsp",
       "c1end \xC2\xA0 nbsp"},
      {"Abkomme /\xCB\x88"
       "apk\xC9\x94m\xC9\x99/ <n, masc>",
       "Abkomme /\xCB\x88"
       "apk\xC9\x94m\xC9\x99/ <n, masc>"},
      {" \n \t\n", ""},
  };
  for (const Case& c : cases) {
    std::string out;
    append_one_line(out, c.text, "; ");
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

TEST(DicimportText, HeadwordPrefixWithoutRegardToCase) {
  struct Case {
    const char* line;
    const char* headword;
    size_t expected;
  } cases[] = {
      {"Abkomme /apkome/", "abkomme", 7},
      {"New York /nju/", "new york", 8},
      {"\xC3\x84rger <m>", "\xC3\xA4rger", 6},  // Ärger, ärger
      {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", 12},
      {"able", "able", 4},
      {"ablest", "able", 0},  // another word
      {"abl", "able", 0},
      {"other", "able", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(headword_prefix_length(c.line, c.headword), c.expected) << c.line;
}

TEST(DicimportText, InvalidUtf8IsFound) {
  EXPECT_EQ(find_invalid_utf8("ok \xD0\x96 \xF0\x9F\x98\x80"), std::string_view::npos);
  EXPECT_EQ(find_invalid_utf8("ab\xC0\xAF"), 2u);     // overlong
  EXPECT_EQ(find_invalid_utf8("a\xED\xA0\x80"), 1u);  // surrogate
  EXPECT_EQ(find_invalid_utf8("abc\xE2\x82"), 3u);    // cut short
  EXPECT_EQ(find_invalid_utf8("\x80"), 0u);
}

TEST(DicimportText, MarkupRemoval) {
  struct Case {
    Markup markup;
    const char* text;
    const char* expected;  // line ends shown as '|'
  } cases[] = {
      {Markup::html, "<b>big</b> &amp; &lt;small&gt;<br>caf&#233; &#xE9;t&eacute; &bogus;",
       "big & <small>|café été &bogus;"},
      {Markup::html, "<p>one</p><p>two</p>\nsame line<!-- note -->", "|one||two| same line"},
      {Markup::pango, "<span foreground=\"blue\">word</span>\nnext", "word|next"},
      {Markup::xdxf, "<k>key</k><def>meaning</def>", "key|meaning|"},
      {Markup::html, "a < b and c<d", "a < b and c<d"},
      {Markup::html_elements, "<b>noun</b> <n, masc> <adj> x<br />y", "noun <n, masc> <adj> x|y"},
  };
  for (const Case& c : cases) {
    std::string out;
    append_without_markup(out, c.text, c.markup);
    for (char& ch : out) ch = ch == '\n' ? '|' : ch;
    EXPECT_EQ(out, c.expected) << c.text;
  }
  EXPECT_TRUE(uses_html("one<br />two"));
  EXPECT_TRUE(uses_html("<i>italic</i>"));
  EXPECT_FALSE(uses_html("Abkomme <n, masc> <adj>"));
}
