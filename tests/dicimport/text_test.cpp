// dicimport's text rules in-process: one-line translations and wrapped prose, headwords as the
// definition spells them, bytes that are not UTF-8, the composed form, and markup removal.
#include "dicimport/text.h"

#include <gtest/gtest.h>

#include "common/utf8.h"
#include "dicimport/headword.h"
#include "dicimport/line_joining.h"
#include "dicimport/markup.h"

using namespace dicimport;

// append_one_line trims each line, drops blank ones, joins the rest with the separator, squeezes
// runs of blanks and tabs into one space, and deletes C0 controls, DEL and the C1 NEL but keeps
// the no-break space; text of blanks alone adds nothing.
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

// Definitions wrapped at 40 columns: what continues a line is joined with a blank, what starts a
// sense, a field or a paragraph gets the separator.
TEST(DicimportText, WrappedProseIsJoinedSensesAndFieldsAreNot) {
  // In the last case agar- at a line's end joins agar with no blank, giving agar-agar, and an
  // opening brace at the end takes Agar as {Agar}; descendant and offspring end far short of 40
  // columns, so each stays a line of its own.
  struct Case {
    const char* name;
    const char* text;
    const char* expected;
  } cases[] = {
      {"prose at one indentation", "   the site of the royal residence and\n   the de facto capital of the country\n",
       "the site of the royal residence and the de facto capital of the country"},
      {"hanging indentation after a sense number",
       "    n 1: the site of the royal residence\n         and the capital; a city [syn:\n         {The Hague}]\n"
       "    2: a second sense\n",
       "n 1: the site of the royal residence and the capital; a city [syn: {The Hague}]; 2: a second sense"},
      {"hanging indentation under a paragraph's first line",
       "Benefit \\Ben\"e*fit\\, n. [OE. benefet, F.\n   bienfait, fr. L. benefactum.]\n   1. An act of kindness.\n",
       "Benefit \\Ben\"e*fit\\, n. [OE. benefet, F. bienfait, fr. L. benefactum.]; 1. An act of kindness."},
      {"a sentence ends at the line's end",
       "   It is often used ironically as a form.\n   Protest against software patents.\n",
       "It is often used ironically as a form.; Protest against software patents."},
      {"a short line is a line of its own", "   descendant\n   offspring\n", "descendant; offspring"},
      {"a new field at another indentation",
       "Aard-wolf\n   A carnivorous striped quadruped mammal of\n      [1913 Webster]\n",
       "Aard-wolf; A carnivorous striped quadruped mammal of; [1913 Webster]"},
      {"a label and a blank line",
       "   a colloidal extract of algae; used in the\n   Syn: gelose\n\n   culture media and as a gelling agent\n",
       "a colloidal extract of algae; used in the; Syn: gelose; culture media and as a gelling agent"},
      {"a word cut after its hyphen, and a brace cut from its word",
       "   agar [syn: {agar}, {nutrient}, {agar-\n   agar}] and more; see also the entry {\n   Agar}\n",
       "agar [syn: {agar}, {nutrient}, {agar-agar}] and more; see also the entry {Agar}"},
  };
  for (const Case& c : cases) {
    std::string out;
    append_one_line(out, c.text, "; ", 40);
    EXPECT_EQ(out, c.expected) << c.name;
  }
  // The translation begins after the headword on the first line, which still counts as full.
  std::string out;
  // The fifth argument, 8, keeps the 8 bytes of "Benefit " out of the output, while the first
  // line's length is still measured from its start, so at 40 columns it counts as full and
  // bienfait joins with a blank.
  append_one_line(out, "Benefit \\Ben\"e*fit\\, n. [OE. bienfet, F.\n   bienfait]\n", "; ", 40, 8);
  EXPECT_EQ(out, "\\Ben\"e*fit\\, n. [OE. bienfet, F. bienfait]");
}

TEST(DicimportText, WrapWidthIsTheEdgeOfWrappedLinesOnly) {
  std::string wrapped, one_per_sense;
  for (int i = 0; i < 40; ++i) {
    wrapped += "   " + std::string(57 - i % 5, 'w') + "\n";    // lines of 56 to 60 characters
    one_per_sense += std::string(1 + i * 7 % 90, 'x') + "\n";  // lengths spread from 1 to 90
  }
  WrapSurvey prose, senses, single_lines;
  // survey_lines adds a text's lines to a WrapSurvey and wrap_width then gives the width they were
  // wrapped at, or 0: the prose lines of 56 to 60 characters, their three blanks included, give
  // 60, and the sense lines spread from 1 to 90 give 0.
  survey_lines(prose, wrapped + "   the paragraph's end\n");
  survey_lines(senses, one_per_sense);
  // Definitions of one line each end where they end, however alike their lengths.
  for (int i = 0; i < 40; ++i) survey_lines(single_lines, "some translation text, number " + std::to_string(10000 + i));
  EXPECT_EQ(wrap_width(prose), 60u);
  EXPECT_EQ(wrap_width(senses), 0u);
  EXPECT_EQ(wrap_width(single_lines), 0u);
}

// spelled_headword_length gives the byte length of the line's head that spells the index headword,
// ignoring case and letting in the hyphens, dots, commas and slashes the key dropped; it is 0 when
// the head is another word, as with ablest or Agar-agar for agar, so substr yields an empty
// string.
TEST(DicimportText, HeadwordAsTheDefinitionSpellsIt) {
  struct Case {
    const char* line;
    const char* headword;
    const char* spelled;  // empty: the line does not begin with the headword
  } cases[] = {
      {"Abkomme /apkome/", "abkomme", "Abkomme"},
      {"New York /nju/", "new york", "New York"},
      {"\xC3\x84rger <m>", "\xC3\xA4rger", "\xC3\x84rger"},  // Ärger, ärger
      {"able", "able", "able"},
      {"ablest", "able", ""},  // another word
      {"abl", "able", ""},
      {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA", ""},  // Москва, моск
      // Greek capitals with accents, and the final sigma
      {"\xCE\x86\xCE\xB1\xCE\xBB\xCE\xBC\xCF\x80\xCE\xBF\xCF\x81\xCE\xB3\xCE\xBA /a/",
       "\xCE\xAC\xCE\xB1\xCE\xBB\xCE\xBC\xCF\x80\xCE\xBF\xCF\x81\xCE\xB3\xCE\xBA",
       "\xCE\x86\xCE\xB1\xCE\xBB\xCE\xBC\xCF\x80\xCE\xBF\xCF\x81\xCE\xB3\xCE\xBA"},
      {"\xCE\x9F\xCE\xA3 <pn>", "\xCE\xBF\xCF\x82", "\xCE\x9F\xCE\xA3"},
      // Punctuation of the word's own, never cut from it
      {"Agar-agar \\A`gar-a\"gar\\, n.", "agar", ""},
      {"audio- /'o:dio/ <affix>", "audio", "audio-"},
      {"Alla v\xC3\xA4gar b\xC3\xA4r till Rom. /ala/", "alla v\xC3\xA4gar b\xC3\xA4r till rom",
       "Alla v\xC3\xA4gar b\xC3\xA4r till Rom."},
      {"cfr. /tSi/", "cfr", "cfr."},
      {"hello, world", "hello", ""},
      {"PHP: Hypertext Preprocessor", "php", ""},
      // Squashed index keys take the definition's spelling; an index word's own hyphen must be there
      {"2-Bettzimmer", "2bettzimmer", "2-Bettzimmer"},
      {"08/15", "0815", "08/15"},
      {"100-m-H\xC3\xBCrden", "100mh\xC3\xBCrden", "100-m-H\xC3\xBCrden"},
      {"1,4-dichlorobenzene /w/", "14dichlorobenzene", "1,4-dichlorobenzene"},
      {"aardvark \\aard\"vark`\\", "Aard-vark", ""},
      {"\xE3\x80\x83, \xE3\x81\x8A\xE3\x81\xAA\xE3\x81\x98 /o/", "\xE3\x81\x8A\xE3\x81\xAA\xE3\x81\x98",
       ""},  // 〃, おなじ
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(c.line).substr(0, spelled_headword_length(c.line, c.headword)), c.spelled) << c.line;
  }
}

TEST(DicimportText, InvalidUtf8IsFoundAndReadAsWindows1252) {
  // find_invalid_utf8 gives the offset of the first byte of the first bad sequence, or npos:
  // overlong forms and surrogates are bad although their bytes have the right shape, and a
  // sequence cut off by the end is bad from its lead byte.
  EXPECT_EQ(find_invalid_utf8("ok \xD0\x96 \xF0\x9F\x98\x80"), std::string_view::npos);
  EXPECT_EQ(find_invalid_utf8("ab\xC0\xAF"), 2u);     // overlong
  EXPECT_EQ(find_invalid_utf8("a\xED\xA0\x80"), 1u);  // surrogate
  EXPECT_EQ(find_invalid_utf8("abc\xE2\x82"), 3u);    // cut short
  EXPECT_EQ(find_invalid_utf8("\x80"), 0u);
  struct Case {
    const char* text;
    const char* expected;
    size_t replaced;
  } cases[] = {
      {"Baker\x92s", "Baker\xE2\x80\x99s", 1},                        // ’
      {"caf\xE9 \x80 \x9C", "caf\xC3\xA9 \xE2\x82\xAC \xC5\x93", 3},  // é € œ
      {"\x81", "\xEF\xBF\xBD", 1},                                    // undefined in Windows-1252
      {"ok \xC3\xA9", "ok \xC3\xA9", 0},
  };
  for (const Case& c : cases) {
    std::string out;
    // append_as_utf8 returns how many bytes it replaced; each bad byte becomes its Windows-1252
    // character, 0x81 having none becomes U+FFFD, and valid UTF-8 passes unchanged.
    EXPECT_EQ(append_as_utf8(out, c.text), c.replaced) << c.text;
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

TEST(DicimportText, TextIsComposed) {
  std::string scratch;
  std::string text = "cafe\xCC\x81 \xD0\xB5\xCC\x88 \xD0\xB9";  // e + U+0301, е + U+0308, й
  // make_nfc composes in place with scratch as working space, and a letter already composed, such
  // as й, stays as it is.
  make_nfc(text, scratch);
  EXPECT_EQ(text, "caf\xC3\xA9 \xD1\x91 \xD0\xB9");  // é ё й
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
      {Markup::html, "<n> noun<script>alert(1)</script><STYLE>p{}</style> end<script>never closed", " noun end"},
      {Markup::html, "&oelig;uvre &euro; &CounterClockwiseContourIntegral; &#150;",
       "\xC5\x93uvre \xE2\x82\xAC \xE2\x88\xB3 \xE2\x80\x93"},
  };
  // In HTML, br and each p tag give a line end while a source line feed becomes a blank and
  // comments go; Pango drops tags but keeps line feeds; XDXF ends the key and each definition with
  // a line end. A < opening no tag stays, script and style lose their contents, an unclosed script
  // drops the rest, unknown entities stay, and reference 150 gives U+2013.
  for (const Case& c : cases) {
    std::string out;
    append_without_markup(out, c.text, c.markup);
    for (char& ch : out) ch = ch == '\n' ? '|' : ch;
    EXPECT_EQ(out, c.expected) << c.text;
  }
  // Real HTML tags count, angle-bracket grammar labels such as <n, masc> and <adj> do not.
  EXPECT_TRUE(uses_html("one<br />two"));
  EXPECT_TRUE(uses_html("<i>italic</i>"));
  EXPECT_FALSE(uses_html("Abkomme <n, masc> <adj>"));
}
