// dicfit through its binary: the report's figures against convert's own chunk files, every limit
// named with its lines, fits that convert converts, the dropped list, priority, folding and the
// exit statuses.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dicfit/fit_runs.h"
#include "tests/support/byte_text.h"
#include "tests/support/program_run.h"

namespace {

const std::string Sample = std::string(SAMPLES_DIR) + "/en-ru.txt";

// The rows of the report's word container table: keys -> bytes.
std::map<std::string, long> container_rows(const std::string& report) {
  std::map<std::string, long> rows;
  std::regex row(R"(^  ([2-9][2-9]) +\d+ +\d+ +(\d+) .*)");
  for (const std::string& line : split_lines(report)) {
    std::smatch match;
    if (std::regex_match(line, match, row)) rows[match[1]] = std::stol(match[2]);
  }
  return rows;
}

// A word of `length` letters, all typed with the keys 2 2 (a, b, c), the `n`-th of its kind.
std::string word_22(long n, size_t length) {
  std::string word = "a";
  while (word.size() < length) {
    word += static_cast<char>('a' + n % 3);
    n /= 3;
  }
  return word;
}

// `count` entries of index 22 with 12-letter words (the last ones differ first) and translations
// of `translation_length` bytes, then a few entries of other indexes.
std::string index_22_dictionary(long count, size_t translation_length) {
  std::string text;
  for (long n = 0; n < count; ++n) text += word_22(n, 12) + "#" + std::string(translation_length, 't') + "\n";
  text += "dog#собака\nhello#привет\n";
  return text;
}

Fit run_fit(const ScratchDir& dir, std::vector<std::string> options, const std::string& layout,
            const std::string& encoding, const std::string& input) {
  options.insert(options.end(), {layout, encoding, input});
  return ::run_fit(dir, options);
}

// Every input line is in exactly one of the output and the dropped list, in order: the input is
// rebuilt from the output's lines and the dropped list's numbered lines. Folded lines are given.
void expect_lines_partitioned(const std::string& input, const Fit& fit,
                              const std::map<size_t, std::string>& folded = {}) {
  std::vector<std::string> in = split_lines(input);
  std::vector<std::string> kept = split_lines(fit.output);
  std::map<size_t, std::string> dropped;
  for (const std::string& line : split_lines(fit.dropped)) {
    size_t tab = line.find('\t');
    size_t second = line.find('\t', tab + 1);
    ASSERT_NE(second, std::string::npos) << line;
    dropped[std::stoul(line.substr(0, tab))] = line.substr(second + 1);
  }
  size_t next_kept = 0;
  for (size_t number = 1; number <= in.size(); ++number) {
    auto drop = dropped.find(number);
    if (drop != dropped.end()) {
      EXPECT_EQ(drop->second, in[number - 1]) << "line " << number;
      continue;
    }
    ASSERT_LT(next_kept, kept.size()) << "line " << number << " is neither kept nor dropped";
    auto fold = folded.find(number);
    EXPECT_EQ(kept[next_kept++], fold == folded.end() ? in[number - 1] : fold->second) << "line " << number;
  }
  EXPECT_EQ(next_kept, kept.size());
  EXPECT_EQ(dropped.size() + kept.size(), in.size());
}

TEST(DicfitReport, ContainerBytesAreThoseOfConvertsChunkFiles) {
  ScratchDir dir;
  write_file(dir.file("ru.txt"), "привет#hello\nпока#bye\nдом#house\nдома#at home\nкот#cat\nкошка#cat (female)\n");
  struct Case {
    std::string layout, encoding, dictionary;
  };
  for (const Case& c : {Case{"e", "u", Sample}, Case{"1", "u", Sample}, Case{"n", "u", dir.file("ru.txt")},
                        Case{"t", "u", dir.file("ru.txt")}}) {
    SCOPED_TRACE(c.layout + " " + c.dictionary);
    ProgramResult plan = run_program(DICFIT_BINARY, {c.layout, c.encoding, c.dictionary});
    EXPECT_EQ(plan.status, 0) << plan.out << plan.err;
    EXPECT_NE(plan.out.find("fits: yes"), std::string::npos);
    std::string out = dir.file("out-" + c.layout);
    write_file(dir.file("help.txt"), "");
    ASSERT_EQ(run_program(CONVERT_BINARY, {c.layout, c.encoding, "d", c.dictionary, dir.file("help.txt"), out}).status,
              0);
    std::map<std::string, long> rows = container_rows(plan.out);
    ASSERT_FALSE(rows.empty());
    size_t chunk_files = 0;
    for (int index = 0; index < 64; ++index) {
      std::string chunk = out + "/" + std::to_string(index);
      std::string keys = std::to_string(index / 8 + 2) + std::to_string(index % 8 + 2);
      if (!path_exists(chunk)) {
        EXPECT_EQ(rows.count(keys), 0u) << keys;
        continue;
      }
      chunk_files += 1;
      EXPECT_EQ(rows[keys], static_cast<long>(read_file(chunk).size())) << keys;
    }
    EXPECT_EQ(rows.size(), chunk_files);
  }
}

TEST(DicfitReport, NamesEveryOverflowingContainerAndTheFitConverts) {
  ScratchDir dir;
  // Index 22 and index 33 (d, e, f) both far over the limit, and lines convert discards.
  std::string text = "no hash here\nx#too short\n" + index_22_dictionary(3000, 3);
  for (long n = 0; n < 3000; ++n) {
    std::string word = word_22(n, 12);
    for (char& c : word) c = static_cast<char>(c + 3);
    text += word + "#ttt\n";
  }
  write_file(dir.file("in.txt"), text);
  ASSERT_EQ(convert_status(dir, "e", "u", dir.file("in.txt")), 1);

  ProgramResult plan = run_program(DICFIT_BINARY, {"e", "u", dir.file("in.txt")});
  EXPECT_EQ(plan.status, 1);
  EXPECT_NE(plan.out.find("fits: no"), std::string::npos);
  std::map<std::string, long> rows = container_rows(plan.out);
  for (const char* keys : {"22", "33"}) {
    ASSERT_GT(rows[keys], 16356) << keys;
    std::string excess = std::to_string(rows[keys] - 16356);
    EXPECT_NE(plan.out.find("word container " + std::string(keys) + " is " + excess + " bytes over the limit"),
              std::string::npos)
        << plan.out;
  }
  EXPECT_NE(plan.out.find("\"no `#' character\" (1): line 1"), std::string::npos);
  EXPECT_NE(plan.out.find("\"word is <2 characters\" (1): line 2"), std::string::npos);

  Fit fit = run_fit(dir, {}, "e", "u", dir.file("in.txt"));
  EXPECT_EQ(fit.run.status, 0) << fit.run.out << fit.run.err;
  EXPECT_EQ(fit.run.err, "");
  EXPECT_NE(fit.run.out.find("the output converts"), std::string::npos);
  EXPECT_EQ(convert_status(dir, "e", "u", dir.file("fit.txt")), 0);
  expect_lines_partitioned(text, fit);
  EXPECT_NE(fit.dropped.find("1\tno `#' character\tno hash here\n"), std::string::npos);
  EXPECT_NE(fit.dropped.find("\tword container 33 over the limit\t"), std::string::npos);
  // What fits now fits as it stands.
  EXPECT_EQ(run_program(DICFIT_BINARY, {"e", "u", dir.file("fit.txt")}).status, 0);
}

TEST(DicfitReport, TranslationAndKeySlotLimitsAreFitted) {
  ScratchDir dir;
  struct Case {
    std::string name, text, problem, reason;
    size_t kept;  // the most that fit, 0 when not counted
  };
  // 18 translations of 16000 bytes in index 22 need 18 containers, and 600 of 14000 bytes over 40
  // indexes 600 (one each); words of keys 223 and 224 that alternate 600 times give the key slots
  // 223 and 224 300 chunks each.
  std::string alternating;
  for (int n = 0; n < 600; ++n) alternating += std::string(n % 2 ? "aag" : "aad") + word_22(n, 6) + "#x\n";
  std::string spread;
  for (int n = 0; n < 600; ++n) {
    spread += std::string{"adgjmptw"[n / 15 % 8], "adgjmptw"[n / 120], static_cast<char>('a' + n % 15)} + "#" +
              std::string(14000, 't') + "\n";
  }
  for (const Case& c : {Case{"index containers", index_22_dictionary(18, 16000), "translation containers (at most 16)",
                             "keys 22 take more than 16 translation containers", 16 + 2},
                        Case{"all containers", spread, "600 translation containers (at most 500)",
                             "more than 500 translation containers", 500},
                        Case{"slots", alternating, "the words of keys 223 stand in 300 separate runs (at most 255)",
                             "key slot 2232 has more than 255 chunks", 0}}) {
    SCOPED_TRACE(c.name);
    write_file(dir.file("in.txt"), c.text);
    ProgramResult plan = run_program(DICFIT_BINARY, {"e", "u", dir.file("in.txt")});
    EXPECT_EQ(plan.status, 1);
    EXPECT_NE(plan.out.find(c.problem), std::string::npos) << plan.out;
    Fit fit = run_fit(dir, {}, "e", "u", dir.file("in.txt"));
    EXPECT_EQ(fit.run.status, 0) << fit.run.out;
    EXPECT_EQ(fit.run.err, "");  // convert's messages from checking a round's output are not shown
    EXPECT_NE(fit.dropped.find(c.reason), std::string::npos) << fit.dropped;
    EXPECT_EQ(convert_status(dir, "e", "u", dir.file("fit.txt")), 0);
    expect_lines_partitioned(c.text, fit);
    if (c.kept != 0) {
      EXPECT_EQ(split_lines(fit.output).size(), c.kept);
    }
  }
}

// 40 special characters: the k-th (k from 0) is used by 40 - k entries, each a word of its own.
std::string special_dictionary() {
  std::string text;
  const char* accented[] = {"à", "á", "â", "ã", "ä", "å", "æ", "ç", "è", "é", "ê", "ë", "ì", "í",
                            "î", "ï", "ñ", "ò", "ó", "ô", "õ", "ö", "ø", "ù", "ú", "û", "ü", "ý",
                            "ÿ", "ą", "ć", "č", "ď", "ę", "ě", "ğ", "ł", "ń", "ň", "ř"};
  for (int k = 0; k < 40; ++k) {
    for (int n = 0; n < 40 - k; ++n) text += "ab" + std::string(accented[k]) + word_22(n, 4) + "#x\n";
  }
  return text;
}

TEST(DicfitSpecials, RareCharactersAreDroppedOrFolded) {
  ScratchDir dir;
  std::string text = special_dictionary();
  write_file(dir.file("in.txt"), text);
  ASSERT_EQ(convert_status(dir, "e", "u", dir.file("in.txt")), 1);
  ProgramResult plan = run_program(DICFIT_BINARY, {"e", "u", dir.file("in.txt")});
  EXPECT_EQ(plan.status, 1);
  EXPECT_NE(plan.out.find("Special characters: 40 (at most 31)"), std::string::npos) << plan.out;
  EXPECT_NE(plan.out.find("ł U+0142        4  line "), std::string::npos);
  EXPECT_NE(plan.out.find("(rare: its entries are dropped)"), std::string::npos);

  // The 9 rarest (used by 9 down to 1 entries, 45 lines) are dropped.
  Fit dropped = run_fit(dir, {}, "e", "u", dir.file("in.txt"));
  EXPECT_EQ(dropped.run.status, 0) << dropped.run.out;
  EXPECT_EQ(split_lines(dropped.dropped).size(), 45u);
  EXPECT_NE(dropped.dropped.find("\trare special character ř\tabř"), std::string::npos);
  EXPECT_EQ(dropped.dropped.find("\trare special character à"), std::string::npos);
  expect_lines_partitioned(text, dropped);
  EXPECT_EQ(convert_status(dir, "e", "u", dir.file("fit.txt")), 0);

  // Folded, every line stays; those of the rare ones lose their accents.
  Fit folded = run_fit(dir, {"--fold"}, "e", "u", dir.file("in.txt"));
  EXPECT_EQ(folded.run.status, 0) << folded.run.out;
  EXPECT_EQ(folded.dropped, "");
  EXPECT_NE(folded.run.out.find("folded rare special characters into base letters: lines "), std::string::npos);
  EXPECT_EQ(convert_status(dir, "e", "u", dir.file("fit.txt")), 0);
  std::vector<std::string> in = split_lines(text);
  std::map<size_t, std::string> expected;
  const std::map<std::string, std::string> bases = {{"ğ", "g"}, {"ł", "l"}, {"ń", "n"}, {"ň", "n"}, {"ř", "r"},
                                                    {"č", "c"}, {"ď", "d"}, {"ę", "e"}, {"ě", "e"}};
  for (size_t number = 1; number <= in.size(); ++number) {
    for (const auto& [accented, base] : bases) {
      size_t at = in[number - 1].find(accented);
      if (at != std::string::npos)
        expected[number] = in[number - 1].substr(0, at) + base + in[number - 1].substr(at + 2);
    }
  }
  expect_lines_partitioned(text, folded, expected);
}

TEST(DicfitPriority, UnlistedWordsGoFirstThenTheLeastImportant) {
  ScratchDir dir;
  std::string text = index_22_dictionary(3000, 3);
  write_file(dir.file("in.txt"), text);
  Fit plain = run_fit(dir, {}, "e", "u", dir.file("in.txt"));
  ASSERT_EQ(plain.run.status, 0);
  size_t must_drop = split_lines(plain.dropped).size();
  ASSERT_GT(must_drop, 10u);

  // The list holds every word but the first 50 lines', as word<TAB>count, the count rising with
  // the line: the first lines are the least important of the listed words.
  std::string list;
  for (long n = 50; n < 3000; ++n) list += word_22(n, 12) + "\t" + std::to_string(n) + "\n";
  write_file(dir.file("priority.txt"), list);
  Fit ranked = run_fit(dir, {"--priority", dir.file("priority.txt")}, "e", "u", dir.file("in.txt"));
  EXPECT_EQ(ranked.run.status, 0) << ranked.run.out;
  expect_lines_partitioned(text, ranked);
  std::vector<std::string> drops = split_lines(ranked.dropped);
  ASSERT_GE(drops.size(), 50u);
  // Dropped in this order of importance: lines 1 to 50 (unlisted), then 51, 52, ... (least listed).
  for (size_t i = 0; i < drops.size(); ++i) EXPECT_EQ(drops[i].substr(0, drops[i].find('\t')), std::to_string(i + 1));
  EXPECT_EQ(convert_status(dir, "e", "u", dir.file("fit.txt")), 0);
}

// A translation of `bytes` bytes in senses of 98 bytes, each but the last followed by "; ".
std::string senses(size_t bytes) {
  std::string text;
  for (int sense = 0; text.size() < bytes; ++sense) {
    if (sense > 0) text += "; ";
    text += "sense " + std::to_string(sense) + " " + std::string(91 - std::to_string(sense).size(), 's');
  }
  return text.substr(0, bytes);
}

TEST(DicfitShorten, LongTranslationsAreCutInsteadOfDropped) {
  ScratchDir dir;
  struct Case {
    std::string name;
    std::vector<std::string> format;  // dicfit's layout and encoding, or --legacy and dicpack's code
    std::string head;                 // the lines before the entries
    long entries;
    size_t translation_length;
    std::string limit;
    size_t shortened_length;  // of each translation: the last boundary within the limit
  };
  // 18 translations of 16000 bytes in index 22 take 18 translation containers (16 allowed); 700 of
  // 13500 bytes go past the 8388608 bytes that dicpack's record offsets reach.
  for (const Case& c : {Case{"convert", {"e", "u"}, "", 18, 16000, "8000", 7998},
                        Case{"dicpack", {"--legacy", "er"}, "Demo\n", 700, 13500, "5050", 4998}}) {
    SCOPED_TRACE(c.name);
    std::string text = c.head;
    std::map<size_t, std::string> shortened;
    size_t head_lines = split_lines(c.head).size();
    for (long n = 0; n < c.entries; ++n) {
      std::string word = word_22(n, 12);
      text += word + "#" + senses(c.translation_length) + "\r\n";
      shortened[head_lines + static_cast<size_t>(n) + 1] = word + "#" + senses(c.shortened_length);
    }
    text += "boundless#" + std::string(c.translation_length, 'b') + "\n";  // nothing to cut at: stays whole
    write_file(dir.file("in.txt"), text);
    std::vector<std::string> plan_arguments = c.format;
    plan_arguments.push_back(dir.file("in.txt"));
    ProgramResult plan = run_program(DICFIT_BINARY, plan_arguments);
    EXPECT_EQ(plan.status, 1);
    if (c.name == "convert") {
      EXPECT_NE(plan.out.find("(dicfit -o --shorten BYTES cuts them"), std::string::npos);
    }

    std::vector<std::string> arguments = {"--shorten",         c.limit,     "-o",
                                          dir.file("fit.txt"), "--dropped", dir.file("dropped.txt")};
    arguments.insert(arguments.end(), c.format.begin(), c.format.end());
    arguments.push_back(dir.file("in.txt"));
    Fit fit{run_program(DICFIT_BINARY, arguments), read_file(dir.file("fit.txt")), read_file(dir.file("dropped.txt"))};
    EXPECT_EQ(fit.run.status, 0) << fit.run.out;
    std::string saved = std::to_string(static_cast<size_t>(c.entries) * (c.translation_length - c.shortened_length));
    EXPECT_NE(fit.run.out.find("translations shortened at a sense boundary, " + saved + " bytes saved: lines " +
                               std::to_string(head_lines + 1) + ", "),
              std::string::npos)
        << fit.run.out;
    EXPECT_NE(fit.run.out.find("(" + std::to_string(c.entries) + " in all)"), std::string::npos);
    for (auto& [line, expected] : shortened) expected += "\r";  // split_lines leaves the carriage return
    expect_lines_partitioned(text, fit, shortened);
    if (c.name == "convert") {
      EXPECT_EQ(convert_status(dir, "e", "u", dir.file("fit.txt")), 0);
    } else {
      EXPECT_EQ(dicpack_status(dir, "er", dir.file("fit.txt")), 0);
    }
  }
}

TEST(DicfitCommandLine, ExitStatusesAndMessages) {
  ScratchDir dir;
  write_file(dir.file("fits.txt"), "hello#привет\n");
  write_file(dir.file("empty.txt"), "no entry\n");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out, err;
  };
  for (const Case& c : std::vector<Case>{
           {{"e", "u", dir.file("fits.txt")}, 0, "fits: yes", ""},
           {{"e", "u", dir.file("empty.txt")}, 1, "no line is accepted", ""},
           {{"-o", dir.file("o.txt"), "e", "u", dir.file("empty.txt")}, 1, "nothing written", ""},
           {{"-o", dir.file("o.txt"), "e", "w", dir.file("fits.txt")}, 0, "the output converts", ""},
           {{"--help"}, 0, "Usage: dicfit", ""},
           {{"--version"}, 0, "dicfit ", ""},
           {{"e", "u"}, 2, "", "too few arguments"},
           {{"x", "u", dir.file("fits.txt")}, 2, "", "unknown layout 'x'"},
           {{"e", "q", dir.file("fits.txt")}, 2, "", "unknown encoding 'q'"},
           {{"--frob", "e", "u", dir.file("fits.txt")}, 2, "", "unknown option '--frob'"},
           {{"--fold", "e", "w", dir.file("fits.txt")}, 2, "", "--fold needs encoding u"},
           {{"--dropped", dir.file("d.txt"), "e", "u", dir.file("fits.txt")}, 2, "", "--dropped needs -o FILE"},
           {{"--fold", "e", "u", dir.file("fits.txt")}, 2, "", "--fold needs -o FILE"},
           {{"--priority", dir.file("fits.txt"), "e", "u", dir.file("fits.txt")}, 2, "", "--priority needs -o FILE"},
           {{"--shorten", "80", "--legacy", "er", dir.file("fits.txt")}, 2, "", "--shorten needs -o FILE"},
           {{"-o", dir.file("o.txt"), "--shorten", "0", "e", "u", dir.file("fits.txt")}, 2, "", "bytes above 0"},
           {{"-o", dir.file("o.txt"), "--shorten", "8k", "e", "u", dir.file("fits.txt")}, 2, "", "bytes above 0"},
           {{"e", "u", dir.file("missing.txt")}, 2, "", "cannot read"},
           {{"-o", dir.file("no/such/dir/o.txt"), "e", "u", dir.file("fits.txt")}, 2, "", "cannot write"},
           {{"-o", dir.file("o.txt"), "--priority", dir.file("missing.txt"), "e", "u", dir.file("fits.txt")},
            2,
            "",
            "cannot read"},
       }) {
    ProgramResult result = run_program(DICFIT_BINARY, c.arguments);
    SCOPED_TRACE(c.arguments.front());
    EXPECT_EQ(result.status, c.status) << result.out << result.err;
    EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    EXPECT_TRUE(result.err.empty() || result.err.ends_with("\n")) << "every message ends its line";
  }
  EXPECT_FALSE(path_exists(dir.file("o.txt")) && read_file(dir.file("o.txt")).empty());
}

TEST(DicfitFit, KeepsLinesByteForByteWithTheByteOrderMarkAndHintsAtTheEncoding) {
  ScratchDir dir;
  // CR LF line ends, a byte order mark, a discarded first line, a last line without a line feed.
  std::string text = "\xEF\xBB\xBFx#short\r\nhello#\xD0\xBF\xD1\x80\xD0\xB8\r\ncaf\xC3\xA9#coffee";
  write_file(dir.file("in.txt"), text);
  Fit fit = run_fit(dir, {}, "e", "u", dir.file("in.txt"));
  EXPECT_EQ(fit.run.status, 0);
  EXPECT_EQ(fit.output, "\xEF\xBB\xBFhello#\xD0\xBF\xD1\x80\xD0\xB8\r\ncaf\xC3\xA9#coffee");
  EXPECT_EQ(fit.dropped, "1\tword is <2 characters\tx#short\n");

  // CP1251 text read as UTF-8, and UTF-8 read as CP1251.
  write_file(dir.file("cp.txt"), "\xEF\xF0\xE8\xE2\xE5\xF2#hello\n\xE4\xEE\xEC#house\n\xEA\xEE\xF2#cat\n");
  EXPECT_NE(run_program(DICFIT_BINARY, {"n", "u", dir.file("cp.txt")}).out.find("looks like CP1251"),
            std::string::npos);
  write_file(dir.file("utf.txt"), "привет#hello\nдом#house\nкот#cat\n");
  EXPECT_NE(run_program(DICFIT_BINARY, {"n", "w", dir.file("utf.txt")}).out.find("looks like UTF-8"),
            std::string::npos);
  write_file(dir.file("cr.txt"), "one#1\rtwo#2\rthree#3\r");
  EXPECT_NE(
      run_program(DICFIT_BINARY, {"e", "u", dir.file("cr.txt")}).out.find("carriage returns that do not end a line"),
      std::string::npos);
}

// A figure of a fit's report: the number that follows `label`, -1 when the report has none.
long report_figure(const std::string& report, const std::string& label) {
  size_t at = report.find(label);
  return at == std::string::npos ? -1 : std::stol(report.substr(at + label.size()));
}

TEST(DicfitFit, WordsOutOfOrderKeepTheMostAndTheBoundHolds) {
  ScratchDir dir;
  // 3000 words of index 22 in scrambled order, so that their key slots of 3 and 4 keys stand in
  // many runs (each a ChunkEntry in the word container), every 25th with one of 40 accented
  // letters: the word container is over the limit and the rarest accents are too many.
  const char* accented[] = {"à", "á", "â", "ã", "ä", "å", "æ", "ç", "è", "é", "ê", "ë", "ì", "í",
                            "î", "ï", "ñ", "ò", "ó", "ô", "õ", "ö", "ø", "ù", "ú", "û", "ü", "ý",
                            "ÿ", "ą", "ć", "č", "ď", "ę", "ě", "ğ", "ł", "ń", "ň", "ř"};
  const std::string letters = "adgjmptw";
  std::string text;
  for (long i = 0; i < 3000; ++i) {
    long n = i * 7919 % 3000;
    std::string middle =
        n % 25 == 0 ? std::string(accented[n / 25 % 40]) : std::string{letters[n % 8], letters[n / 8 % 8]};
    text += "ab" + middle + word_22(n, 6) + "#x\n";
  }
  write_file(dir.file("in.txt"), text);
  long kept_unfolded = 0;
  for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--fold"}}) {
    SCOPED_TRACE(options.empty() ? "dropped" : "folded");
    Fit fit = run_fit(dir, options, "e", "u", dir.file("in.txt"));
    ASSERT_EQ(fit.run.status, 0) << fit.run.out;
    EXPECT_EQ(convert_status(dir, "e", "u", dir.file("fit.txt")), 0);
    // The container holds about 1,200 of these words with their ChunkEntries, and folding keeps
    // at least what dropping the rare accents keeps; the fewest drops the report claims are no
    // more than the fit's own.
    long kept = report_figure(fit.run.out, "  kept ");
    EXPECT_GE(kept, 1100) << fit.run.out;
    if (options.empty()) kept_unfolded = kept;
    EXPECT_GE(kept, kept_unfolded);
    long dropped = report_figure(fit.run.out, "containers over the limit: ");
    long bound = report_figure(fit.run.out, "containers over the limit: " + std::to_string(dropped) + " (at least ");
    EXPECT_GT(bound, 0);
    EXPECT_LE(bound, dropped);
  }
}

}  // namespace

namespace {

Fit run_legacy_fit(const ScratchDir& dir, const std::string& code, const std::string& input) {
  return ::run_fit(dir, {"--legacy", code, input});
}

TEST(DicfitLegacy, EveryLineThatStopsOrOverflowsDicpackIsNamedAndFitted) {
  ScratchDir dir;
  std::string specials;  // 68 special characters: U+00C0 to U+00FF and Ą ą Ć ć, one entry each
  for (char32_t c = 0xC0; c <= 0x107; ++c) {
    if (c >= 0x100 && c != 0x104 && c != 0x105 && c != 0x106 && c != 0x107) continue;
    specials += "ab" + std::string{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))} + "#x\n";
  }
  std::string huge;  // 700 records of about 13500 bytes: past the 8388608 bytes record offsets reach
  for (int n = 0; n < 700; ++n) huge += word_22(n, 8) + "#" + std::string(n % 2 ? 14000 : 13000, 't') + "\n";
  struct Case {
    std::string name, text, problem, reason;
  };
  for (const Case& c :
       {Case{"lines", "Demo\nhello#world\nno hash\n#empty word\nпривет#hi\nbye#\n", "dicpack stops here",
             "word has no key in the layout"},
        Case{"specials", "Demo\n" + specials, "special characters more than dicpack's 64", "rare special character"},
        Case{"size", "Demo\n" + huge, "bytes over the 8388608 bytes", "dictionary file over 8388608 bytes"}}) {
    SCOPED_TRACE(c.name);
    write_file(dir.file("in.txt"), c.text);
    ASSERT_EQ(dicpack_status(dir, "er", dir.file("in.txt")), 1);
    ProgramResult plan = run_program(DICFIT_BINARY, {"--legacy", "er", dir.file("in.txt")});
    EXPECT_EQ(plan.status, 1);
    EXPECT_NE(plan.out.find(c.problem), std::string::npos) << plan.out;
    Fit fit = run_legacy_fit(dir, "er", dir.file("in.txt"));
    EXPECT_EQ(fit.run.status, 0) << fit.run.out;
    EXPECT_NE(fit.dropped.find(c.reason), std::string::npos) << fit.dropped;
    EXPECT_EQ(fit.output.substr(0, 5), "Demo\n");
    expect_lines_partitioned(c.text, fit);
    EXPECT_EQ(dicpack_status(dir, "er", dir.file("fit.txt")), 0);
  }
  // Lines 3, 4 and 6 are discarded, line 5 stops dicpack (no Latin key), each by its file line.
  write_file(dir.file("in.txt"), "Demo\nhello#world\nno hash\n#empty word\nпривет#hi\nbye#\n");
  Fit lines = run_legacy_fit(dir, "er", dir.file("in.txt"));
  EXPECT_EQ(lines.dropped,
            "3\tno `#' character\tno hash\n4\tempty word\t#empty word\n"
            "5\tword has no key in the layout\tпривет#hi\n6\tempty translation\tbye#\n");
  EXPECT_EQ(lines.output, "Demo\nhello#world\n");

  // A description line with "#" cannot be mended by dropping entries.
  write_file(dir.file("in.txt"), "hello#world\nbye#now\n");
  Fit refused = run_legacy_fit(dir, "er", dir.file("in.txt"));
  EXPECT_EQ(refused.run.status, 1);
  EXPECT_NE(refused.run.out.find("line 1 holds \"#\""), std::string::npos);
  EXPECT_FALSE(path_exists(dir.file("fit.txt")));
}

}  // namespace
