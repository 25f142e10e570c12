// The readers and the commands on the smallest hand-made dictionaries of both formats, the
// record and text rules one by one, and every file corrupted byte by byte and cut short.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/layouts.h"
#include "common/legacy_format.h"
#include "common/message.h"
#include "dicview/chunk_reader.h"
#include "dicview/text_mapping.h"
#include "tests/dicview/dicview_in_process.h"

using namespace dicview;

namespace {

// Converts bytes in a dictionary's internal code to UTF-8 through `mapping`.
std::string utf8_of(const std::vector<uint8_t>& text, const TextMapping& mapping) {
  std::string out;
  append_utf8(out, text.data(), text.size(), mapping);
  return out;
}

TEST(SmallestChunkDirectory, EveryCommandReadsIt) {
  ScratchDir dir;
  std::string out = dir.file("out");
  write_smallest_chunk_directory(out);

  EXPECT_EQ(view_in_process({"dump", out}).out, "ab#x\n");
  // find accepts keys or a word, and any leading prefix of the keys, so "2" also finds "ab".
  EXPECT_EQ(view_in_process({"find", out, "22"}).out, "ab#x\n");
  EXPECT_EQ(view_in_process({"find", out, "2"}).out, "ab#x\n");
  for (const char* word : {"a", "AB", "2a"}) EXPECT_EQ(view_in_process({"find", out, word}).out, "ab#x\n") << word;
  // Keys longer than any word's give no output, exit status 1 and a message on standard error.
  ViewRun none = view_in_process({"find", out, "223"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "no word begins with the keys 223\n");

  ViewRun check = view_in_process({"check", out});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out, "check passed: 1 words, 1 translation containers\n");
  EXPECT_EQ(check.err, "");

  ViewRun info = view_in_process({"info", out});
  EXPECT_EQ(info.status, 0);
  EXPECT_NE(info.out.find("  words                           1\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("  layout                          e (latin), id 0\n"), std::string::npos);
  EXPECT_NE(info.out.find("  description                     \"demo\"\n"), std::string::npos);
  EXPECT_NE(info.out.find("Substitution table: 0 entries\n"), std::string::npos);
  EXPECT_NE(info.out.find("  22       1       1     160    1.0%  [#" + std::string(39, '.') + "]\n"),
            std::string::npos);
  EXPECT_NE(info.out.find("  23        -\n"), std::string::npos);
}

TEST(CatLegacyFiles, EveryCommandReadsIt) {
  ScratchDir dir;
  std::string dic = dir.file("cat.dic"), idx = dir.file("cat.idx");
  write_cat_legacy_files(dic, idx);

  // The legacy format takes the .dic and .idx files as two arguments.
  EXPECT_EQ(view_in_process({"dump", dic, idx}).out, "cat#кот\n");
  for (const char* keys : {"2", "22", "228", "cat", "Ca"})
    EXPECT_EQ(view_in_process({"find", dic, idx, keys}).out, "cat#кот\n") << keys;
  // These find runs answer with nothing; only the output is checked here, not the status.
  EXPECT_EQ(view_in_process({"find", dic, idx, "2287"}).out, "");
  EXPECT_EQ(view_in_process({"find", dic, idx, "3"}).out, "");

  ViewRun check = view_in_process({"check", dic, idx});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out, "check passed: 1 words, 3 chunk-list entries\n");

  ViewRun info = view_in_process({"info", dic, idx});
  EXPECT_NE(info.out.find("  direction              \"en-ru\"\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Help text (4 bytes):\n  Help\n"), std::string::npos);
  EXPECT_NE(info.out.find("     3         1       1\n     4         0       0\n"), std::string::npos);
}

// Every case here is a usage or file fault: exit status 2, nothing on standard output, and a
// message starting as given. The full usage text follows only an unknown command, a wrong argument
// count, or no arguments at all.
TEST(CommandLine, FormsAndFaults) {
  ScratchDir dir;
  write_smallest_chunk_directory(dir.file("out"));
  struct Case {
    std::vector<std::string> arguments;
    std::string message_start;
    bool usage_follows;
  };
  const Case cases[] = {
      {{}, "Usage: dicview COMMAND DIR [KEYS]\n", false},
      {{"list", dir.file("out")}, "unknown command 'list'\nUsage: dicview", true},
      {{"find", dir.file("out")}, "wrong number of arguments for 'find'\nUsage: dicview", true},
      {{"check"}, "wrong number of arguments for 'check'\nUsage: dicview", true},
      {{"dump", dir.file("out"), "extra"}, "wrong number of arguments for 'dump'\nUsage: dicview", true},
      {{"find", dir.file("out"), "21"}, "KEYS must be 1 to 255 digits from 2 to 9, not \"21\"\n", false},
      {{"find", dir.file("out"), "2.!"},
       "the word \"2.!\" has no keys in the dictionary's layout e: type a word in its letters, or its keys\n",
       false},
      {{"find", dir.file("out"), "a\xFF"}, "the word \"a\xFF\" is not UTF-8 text", false},
      {{"dump", dir.file("missing")}, dir.file("missing") + ": no such file or directory\n", false},
      {{"check", dir.file("missing"), "x.idx"}, dir.file("missing") + ": no such file or directory\n", false},
      {{"dump", dir.file("out/0")}, dir.file("out/0") + ": not a directory (a dicpack dictionary is read from", false},
      {{"dump", dir.file("out/0"), dir.file("missing.idx")}, dir.file("missing.idx") + ": cannot open: ", false},
      {{"check", dir.file("out/0"), dir.file("out")}, dir.file("out") + ": not a regular file\n", false},
      {{"dump", dir.path()}, dir.path() + ": no index chunk (file 64)", false},
      {{"info", dir.path()}, dir.path() + ": no index chunk (file 64)", false},
  };
  for (const Case& c : cases) {
    ViewRun run = view_in_process(c.arguments);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, c.message_start.size()), c.message_start) << run.err;
    EXPECT_EQ(run.err.find("Exit status: 0 success; 1 a negative answer") != std::string::npos,
              c.usage_follows || c.arguments.empty())
        << run.err;
  }

  // check answers for a directory that is not a whole dictionary: faults found.
  ViewRun check = view_in_process({"check", dir.path()});
  // Unlike dump and info, check reports an incomplete directory as a fault found, status 1, rather
  // than as trouble.
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.err, dir.path() +
                           ": no index chunk (file 64): not the output of a completed convert run\n"
                           "check failed: 1 problems found\n");

  ViewRun help = view_in_process({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  // --help writes to standard output and exits 0, while the no-argument case above writes usage to
  // standard error with status 2.
  EXPECT_EQ(help.out.substr(0, 33), "Usage: dicview COMMAND DIR [KEYS]");
  EXPECT_NE(help.out.find("2 trouble (a usage error"), std::string::npos);
  ViewRun version = view_in_process({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.substr(0, 8), "dicview ");
}

// A container of the given bytes as word container 0.
void use_container(const std::vector<int>& values) {
  // Resets the global chunk state so nothing from the previous case remains; only word container 0
  // exists afterwards.
  g_chunks = {};
  g_chunks.directory = "dir";
  g_chunks.has_container[0] = true;
  g_chunks.containers[0].path = "dir/0";
  std::string bytes = bytes_of(values);
  g_chunks.containers[0].bytes.assign(bytes.begin(), bytes.end());
}

WordRecord stored_record(const std::string& text) {
  // `text` must fit in `record.stored`; nothing here checks its length.
  WordRecord record;
  record.stored_length = static_cast<int>(text.size());
  std::memcpy(record.stored, text.data(), text.size());
  return record;
}

TEST(WordRecordDecoding, PrefixSharingAndTranslationLengths) {
  struct Case {
    const char* previous;  // nullptr at a chunk start
    std::vector<int> bytes;
    const char* stored;
    int prefix;
    int translation_length;
  };
  const Case cases[] = {
      {"table", {0xA6, 0x05, 0x73}, "tables", 5, 5},
      {"international", {0xCF, 0xEC, 0x04, 0x6C, 0x6C, 0x79}, "internationally", 12, 300},
      {"abcdefghij", {0x8C, 0x01, 'x', 'y', 'z', 'w'}, "abcdefghxyzw", 8, 1},
      {nullptr, {0x02, 0xBF, 'a', 'b'}, "ab", 0, 191},
      {nullptr, {0x02, 0xC0, 0x03, 'a', 'b'}, "ab", 0, 192},
      {nullptr, {0x02, 0xC8, 0x03, 'a', 'b'}, "ab", 0, 200},
      {nullptr, {0x02, 0xC0, 0xFF, 'a', 'b'}, "ab", 0, 16320},
  };
  // Each case decodes one record at offset 0. `end` must equal the byte count, so every byte of
  // the record is used.
  for (const Case& c : cases) {
    use_container(c.bytes);
    WordRecord previous = stored_record(c.previous != nullptr ? c.previous : "");
    WordRecord record;
    ASSERT_TRUE(decode_word_record(0, 0, c.previous != nullptr ? &previous : nullptr, record));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.stored), static_cast<size_t>(record.stored_length)),
              c.stored);
    EXPECT_EQ(record.prefix, c.prefix);
    EXPECT_EQ(record.translation_length, c.translation_length);
    EXPECT_EQ(record.end, c.bytes.size());
  }
  // Two zero bytes give false, not a FatalError.
  use_container({0x00, 0x00});
  WordRecord record;
  EXPECT_FALSE(decode_word_record(0, 0, nullptr, record));
}

TEST(WordRecordDecoding, FaultsEndTheRunWithAMessage) {
  struct Case {
    bool after_previous;
    std::vector<int> bytes;
    const char* message;
  };
  const Case cases[] = {
      {true, {0x20, 0x01}, "dir/0: word record at offset 0: header byte 0x20 gives a stored text of 0 bytes\n"},
      {true,
       {0xE2, 0x01, 'a'},
       "dir/0: word record at offset 0 takes a prefix of 7 bytes, more than its stored text of 2 bytes\n"},
      {false,
       {0x22, 0x01, 'a'},
       "dir/0: word record at offset 0 begins a chunk but takes 1 bytes from the record before it\n"},
      {true,
       {0x67, 0x01, 'a'},
       "dir/0: word record at offset 0 takes a prefix of 3 bytes, but the record before it has only 2\n"},
      {true, {0x02, 0x00, 'a', 'b'}, "dir/0: word record at offset 0 has a translation of 0 bytes\n"},
      {true,
       {0x05, 0x01, 'a', 'b'},
       "dir/0: word record suffix (5 bytes at offset 2) runs past the end of the file (4 bytes)\n"},
      {true, {0x05, 0xC1}, "dir/0: translation length (1 bytes at offset 2) runs past the end of the file (2 bytes)\n"},
  };
  for (const Case& c : cases) {
    use_container(c.bytes);
    WordRecord previous = stored_record("ab");
    WordRecord record;
    testing::internal::CaptureStderr();
    // Each fault throws FatalError after writing exactly one line, naming the file and offset, to
    // standard error.
    EXPECT_THROW(decode_word_record(0, 0, c.after_previous ? &previous : nullptr, record), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
  }
}

TEST(WordExpansion, SubstitutionCodesAndKeys) {
  use_container({});
  IndexHeader& header = g_chunks.header;
  header.keys = LayoutTableE;
  // Three substitutions, with lengths 3, 2 and 2.
  header.substitution_count = 3;
  header.substitutions[0] = {{'i', 'n', 'g'}, 3};
  header.substitutions[1] = {{'i', 'n', 0}, 2};
  header.substitutions[2] = {{'n', 'g', 0}, 2};
  DecodedWord word;
  expand_word(stored_record("s\x7F\x7F"), word);
  EXPECT_STREQ(reinterpret_cast<const char*>(word.text), "singing");
  // Seven keys for the seven letters of "singing".
  EXPECT_EQ(word.keys.count, 7);
  EXPECT_EQ(word.keys.keys[0], 7);
  EXPECT_EQ(word.keys.keys[6], 4);
  // A byte past the last code is a character of its own (here CP1251 ё, which has no key).
  expand_word(stored_record("\x81g\xB8"), word);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(word.text)), "ngg\xB8");
  // Four characters but three keys, since CP1251 ё has none.
  EXPECT_EQ(word.keys.count, 3);
}

TEST(TranslationRefs, NextContainerWhenPastMaxContainerSize) {
  struct Case {
    TranslationRef from;
    int length;
    TranslationRef expected;
  };
  const Case cases[] = {
      {{0, 0}, MaxContainerSize, {0, 0}},
      {{0, MaxContainerSize - 6}, 6, {0, MaxContainerSize - 6}},
      {{0, MaxContainerSize - 6}, 7, {1, 0}},
      {{3, MaxContainerSize}, 1, {4, 0}},
      {{2, 100}, 300, {2, 100}},
  };
  for (const Case& c : cases) {
    // Returns where a translation of `length` bytes starts. It stays at `from` while the
    // translation fits in the container, so {0, Max-6} with 6 bytes stays and with 7 moves to {1,
    // 0}. The position is not advanced past the translation: {2, 100} with 300 stays {2, 100}.
    TranslationRef next = next_translation_position(c.from, c.length);
    EXPECT_EQ(next.container, c.expected.container);
    EXPECT_EQ(next.offset, c.expected.offset);
  }
}

TEST(TextMapping, InternalCodeToUtf8) {
  uint16_t display[32] = {};
  display[1] = 0xE9;
  TextMapping chunks = chunk_text_mapping(display);
  // Code 1 takes its character from `display`. 168, 184 and 171 and the run 192 to 255 follow
  // CP1251. 0x98 has no character and becomes U+FFFD. 9 and 2 pass through unchanged.
  EXPECT_EQ(utf8_of({1, 'a', 168, 184, 171, 192, 255, 0x98, 9, 2}, chunks), "éaЁё«Ая\uFFFD\t\x02");

  const uint16_t specials[1] = {0xEB};
  TextMapping legacy = legacy_text_mapping(specials, 1);
  // 128 is the first special code and maps to U+00EB. 129 lies past the single special and becomes
  // U+FFFD.
  EXPECT_EQ(utf8_of({128, 129, 'z', 0xE0}, legacy), "ë\uFFFDzа");

  // A description typed in UTF-8 beside the keypad help in the internal code.
  std::string mixed = "Привет ";
  mixed += "\xCF\xEE\xE8\xF1\xEA";
  std::string out;
  // Valid UTF-8 is kept as it stands, and the other bytes go through the legacy mapping.
  append_undecoded_text(out, reinterpret_cast<const uint8_t*>(mixed.data()), mixed.size(), legacy);
  EXPECT_EQ(out, "Привет Поиск");
}

// Every file of a dictionary, changed at every byte and cut short at every length: each command
// ends with one of its statuses and never reads out of bounds (the sanitizer build would stop it).
struct Corruption {
  // The file and its original bytes, written back once every change has been tried.
  std::string path;
  std::string original;
};

void run_every_command(const std::vector<std::string>& files, bool expect_check_failure, const std::string& what) {
  // `commands` and `keys` run in parallel; an empty key adds no argument. find runs twice, once
  // with a matching prefix and once with a longer one.
  std::vector<std::vector<std::string>> commands = {{"dump"}, {"info"}, {"check"}, {"find"}, {"find"}, {"diff"}};
  std::vector<std::string> keys = {"", "", "", "22", "2287", ""};
  for (size_t i = 0; i < commands.size(); ++i) {
    std::vector<std::string> arguments = commands[i];
    arguments.insert(arguments.end(), files.begin(), files.end());
    // diff compares the files with themselves: the same, or trouble.
    if (arguments[0] == "diff") arguments.insert(arguments.end(), files.begin(), files.end());
    if (!keys[i].empty()) arguments.push_back(keys[i]);
    ViewRun run = view_in_process(arguments);
    // check answers 0 or 1; find may answer 1; dump, info and diff read the dictionary or cannot.
    if (arguments[0] == "check") {
      ASSERT_TRUE(run.status == 0 || run.status == 1) << what;
      // Only truncated files must fail check. A changed byte can leave a dictionary that is still
      // valid, so check may pass.
      if (expect_check_failure) {
        EXPECT_EQ(run.status, 1) << what << "\n" << run.out;
      }
    } else {
      // ASSERT stops the test at the first status outside the command's allowed set.
      ASSERT_TRUE(run.status == 0 || run.status == 2 || (arguments[0] == "find" && run.status == 1)) << what;
    }
  }
}

void corrupt_each(const std::vector<std::string>& files, const std::vector<Corruption>& targets,
                  const std::function<bool(size_t, size_t)>& position_wanted) {
  for (size_t t = 0; t < targets.size(); ++t) {
    const Corruption& target = targets[t];
    for (size_t at = 0; at < target.original.size(); ++at) {
      if (!position_wanted(t, at)) continue;
      auto byte = static_cast<uint8_t>(target.original[at]);
      // Each byte is tried as 0x00, 0xFF and with its top bit flipped; for example 0x41 becomes
      // 0x00, 0xFF and 0xC1. A value equal to the original is skipped.
      for (int value : {0x00, 0xFF, byte ^ 0x80}) {
        if (value == byte) continue;
        std::string changed = target.original;
        changed[at] = static_cast<char>(value);
        write_file(target.path, changed);
        run_every_command(files, false, target.path + " byte " + std::to_string(at) + " = " + std::to_string(value));
      }
    }
    // For a 1-byte file, lengths 1 and 0 (again) are skipped or repeated. For an empty file, size
    // - 1 wraps around and every length is skipped.
    for (size_t length : {size_t{0}, size_t{1}, target.original.size() / 2, target.original.size() - 1}) {
      if (length >= target.original.size()) continue;
      write_file(target.path, target.original.substr(0, length));
      run_every_command(files, true, target.path + " cut to " + std::to_string(length));
    }
    // Restored before the next target, so only one file is damaged at a time.
    write_file(target.path, target.original);
  }
}

TEST(Robustness, CorruptedChunkFiles) {
  ScratchDir dir;
  std::string out = dir.file("out");
  write_smallest_chunk_directory(out);
  std::vector<Corruption> targets;
  // The four chunk files the smallest directory is made of.
  for (int number : {0, 64, 65, 66}) {
    std::string path = out + "/" + std::to_string(number);
    targets.push_back({path, read_file(path)});
  }
  corrupt_each({out}, targets, [](size_t, size_t) { return true; });
}

TEST(Robustness, CorruptedLegacyFiles) {
  ScratchDir dir;
  std::string dic = dir.file("cat.dic"), idx = dir.file("cat.idx");
  write_cat_legacy_files(dic, idx);
  std::vector<Corruption> targets = {{dic, read_file(dic)}, {idx, read_file(idx)}};
  // In the index file: the header, the key level tables' used entries and the chunk-list area.
  corrupt_each({dic, idx}, targets, [](size_t target, size_t at) {
    // The .dic file is tried at every byte. The index file is tried only at the given ranges, and
    // from LegacyIndexFixedSize to its end.
    return target == 0 || at < 64 || (at >= 320 && at < 340) || (at >= 464 + 12 && at < 464 + 14) ||
           at >= LegacyIndexFixedSize;
  });
}

}  // namespace
