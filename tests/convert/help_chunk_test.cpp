// The help chunk: line ends, a zero byte, the keypad help of every layout, special characters of
// the help text getting the lowest codes, the byte order mark and the limit of the help text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/layouts.h"
#include "tests/convert/convert_in_process.h"

namespace {

std::string text_of(ByteText text) { return std::string(reinterpret_cast<const char*>(text.bytes), text.length); }

// A dictionary every layout accepts a word of: Latin for layouts e and 1, Cyrillic (аб) for the
// russian ones; the other line is discarded with a warning.
std::string dictionary_for(const std::string& encoding) {
  return encoding == "u" ? "ab#x\n\xD0\xB0\xD0\xB1#y\n" : "ab#x\n\xE0\xE1#y\n";
}

}  // namespace

TEST(HelpChunk, HelpTextAndKeypadHelp) {
  const std::string russian_s = text_of(LayoutHelpTextS.text());
  const std::string russian_n = text_of(LayoutHelpTextN.text());
  const std::string russian_t = text_of(LayoutHelpTextT.text());
  ASSERT_EQ(russian_s.size(), 71u);
  ASSERT_EQ(russian_n.size(), 71u);
  ASSERT_EQ(russian_t.size(), 71u);
  const struct {
    const char* name;
    std::string layout, encoding, help, chunk;
  } cases[] = {
      {"CR LF", "e", "w", "one\r\ntwo", "one$two "},
      {"LF", "e", "w", "one\ntwo\n", "one$two$ "},
      {"CR alone", "e", "w", "one\rtwo", "onetwo "},
      {"dollar of the file", "e", "w", "a$b", "a$b "},
      {"zero byte ends the text", "e", "w", std::string("ab\0cd", 5), "ab "},
      {"empty, layout e", "e", "w", "", " "},
      {"empty, layout E", "E", "u", "", " "},
      {"empty, layout 1", "1", "w", "", " "},
      {"empty, layout s", "s", "w", "", russian_s},
      {"empty, layout n", "N", "u", "", russian_n},
      {"empty, layout t", "t", "w", "", russian_t},
      {"keypad help stays undecoded in UTF-8 mode", "s", "u", "\xD0\xB0\n", "\xE0$" + russian_s},
      {"byte order mark skipped", "e", "u", "\xEF\xBB\xBFhelp", "help "},
      {"byte order mark kept in CP1251 mode", "e", "w", "\xEF\xBB\xBFhelp", "\xEF\xBB\xBFhelp "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    InProcessRun run = convert_in_process(dir, c.layout, c.encoding, "help", dictionary_for(c.encoding), c.help);
    ASSERT_EQ(run.status, 0) << run.messages;
    EXPECT_EQ(chunk_file(run, 65), c.chunk);
    EXPECT_EQ(run.messages.find("unknown characters"), std::string::npos) << run.messages;
  }
}

// In UTF-8 mode a stray Latin-1 byte gives one counted "?" and the line end after it stays.
TEST(HelpChunk, StrayLatin1BytesKeepTheTextAfterThem) {
  ScratchDir dir;
  InProcessRun run = convert_in_process(dir, "e", "u", "help", dictionary_for("u"), "caf\xE9\nna\xEFve\n");
  ASSERT_EQ(run.status, 0) << run.messages;
  EXPECT_EQ(chunk_file(run, 65), "caf?$na?ve$ ");
  EXPECT_NE(run.messages.find("\n2 unknown characters found\n"), std::string::npos) << run.messages;
}

TEST(HelpChunk, HelpTextSpecialCharactersComeFirst) {
  ScratchDir dir;
  // ç in the dictionary, é in the help text: é is decoded first and gets code 1.
  InProcessRun run = convert_in_process(dir, "e", "u", "codes", "ab\xC3\xA7#x\n", "caf\xC3\xA9\n");
  ASSERT_EQ(run.status, 0) << run.messages;
  EXPECT_NE(run.messages.find("\n2 special characters found\n"), std::string::npos) << run.messages;
  EXPECT_EQ(chunk_file(run, 65), "caf\x01$ ");
  std::string index_chunk = chunk_file(run, 64);
  EXPECT_EQ(index_chunk.substr(290, 4), std::string("\xE9\x00\xE7\x00", 4));  // display values of codes 1 and 2
  EXPECT_EQ(index_chunk[32 + 1], 3);                                          // é on key 3
  EXPECT_EQ(index_chunk[32 + 2], 2);                                          // ç on key 2
  std::string word_chunk = chunk_file(run, 0);
  EXPECT_EQ(word_chunk.substr(word_chunk.size() - 7), std::string("\x03\x01"
                                                                  "ab\x02\0\0",
                                                                  7));
}

TEST(HelpChunk, HelpTextLimit) {
  const struct {
    const char* name;
    std::string layout, encoding, help;
    bool fits;
  } cases[] = {
      {"32766 bytes and one blank", "e", "w", std::string(32766, 'h'), true},
      {"32767 bytes and one blank", "e", "w", std::string(32767, 'h'), false},
      {"file of 32768 bytes", "e", "w", std::string(32768, 'h'), false},
      {"file far too long", "e", "w", std::string(100000, 'h'), false},
      {"32696 bytes and 71 of layout s", "s", "w", std::string(32696, 'h'), true},
      {"32697 bytes and 71 of layout s", "s", "w", std::string(32697, 'h'), false},
      // The limit is on the decoded text: 16383 two-byte letters and one byte decode to 16384.
      {"32767-byte file decoding shorter", "e", "u",
       [] {
         std::string help;
         for (int i = 0; i < 16383; ++i) help += "\xC3\xA9";
         return help + "h";
       }(),
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    InProcessRun run = convert_in_process(dir, c.layout, c.encoding, "limit", dictionary_for(c.encoding), c.help);
    if (c.fits) {
      ASSERT_EQ(run.status, 0) << run.messages;
      EXPECT_LE(chunk_file(run, 65).size(), 32767u);
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.messages, "reading dictionary...\nfatal: help text too long\n");
      EXPECT_EQ(list_directory(run.output), std::vector<std::string>{});
    }
  }
}
