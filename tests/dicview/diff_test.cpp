// dicview diff on builds made by the real converters: a table of small builds in both formats,
// generated builds whose differences must turn one dump into the other and whose first shown
// entries must be what find lists first, and damaged builds, usage errors and output that cannot
// be written as trouble.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/layout_choices.h"
#include "dicview/chunk_reader.h"
#include "dicview/commands.h"
#include "dicview/legacy_reader.h"
#include "tests/dicview/dicview_in_process.h"
#include "tests/dicview/generated_dictionary.h"
#include "tests/dicview/round_trip_support.h"

using namespace dicview;

namespace {

// The sample dictionary, a large input used for the damaged builds and the full-disk run, and the
// sample help file that convert builds use unless a recipe gives its own help text.
const std::string SampleDictionary = std::string(SAMPLES_DIR) + "/en-ru.txt";
const std::string SampleHelp = std::string(SAMPLES_DIR) + "/help.txt";

// What one build is made of: the entries, and for convert its description, layout letter and help
// text, for dicpack its description line, layout code and direction.
struct BuildRecipe {
  // Entry lines of the form word#translation. They go to convert as a text file, and to dicpack on
  // standard input after the description line.
  std::string text;
  // Chooses dicpack, which makes a .dic and .idx pair, over convert, which makes a chunk
  // directory.
  bool legacy = false;
  std::string description = "Test";
  std::string layout = "";  // convert "e", dicpack "er" when empty
  std::string help = "";    // convert: samples/help.txt when empty; dicpack: the direction
};

// Makes the build in `dir` under `name`; returns its paths as diff takes them.
std::vector<std::string> make_build(const ScratchDir& dir, const std::string& name, const BuildRecipe& recipe) {
  // A dicpack build yields two paths, dictionary first and index second, and diff takes them in
  // that order.
  if (recipe.legacy) {
    std::string dic = dir.file(name + ".dic"), idx = dir.file(name + ".idx");
    std::string direction = recipe.help.empty() ? "en-ru" : recipe.help;
    // dicpack reads the description line and then the entries from standard input. Its arguments
    // are the layout code, the direction, and the two output paths.
    ProgramResult packed =
        run_program(DICPACK_BINARY, {recipe.layout.empty() ? "er" : recipe.layout, direction, dic, idx},
                    recipe.description + "\n" + recipe.text);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void. A failed build therefore still returns its paths, and the case goes on to
    // report through diff.
    EXPECT_EQ(packed.status, 0) << packed.err;
    return {dic, idx};
  }
  // A recipe's own help text is written to name.help, so that the old and new builds get separate
  // help files.
  std::string help = SampleHelp;
  if (!recipe.help.empty()) {
    help = dir.file(name + ".help");
    write_file(help, recipe.help);
  }
  write_file(dir.file(name + ".txt"), recipe.text);
  std::string out = dir.file(name);
  // The fixed "u" is the encoding argument. The output directory is the build's name inside the
  // scratch directory.
  ProgramResult converted = run_program(CONVERT_BINARY, {recipe.layout.empty() ? "e" : recipe.layout, "u",
                                                         recipe.description, dir.file(name + ".txt"), help, out});
  EXPECT_EQ(converted.status, 0) << converted.err;
  // A convert build is one path: the output directory.
  return {out};
}

// Lays out "diff", then the options, then the old build's paths, then the new build's paths. A
// build is one path for convert and two for dicpack.
ViewRun diff(const std::vector<std::string>& options, const std::vector<std::string>& old_build,
             const std::vector<std::string>& new_build) {
  std::vector<std::string> arguments = {"diff"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.insert(arguments.end(), old_build.begin(), old_build.end());
  arguments.insert(arguments.end(), new_build.begin(), new_build.end());
  return view_in_process(arguments);
}

// The lines are sorted, so dumps of two builds compare without regard to storage order.
std::vector<std::string> dump_lines(const std::vector<std::string>& paths) {
  std::vector<std::string> arguments = {"dump"};
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  return sorted_lines(view_in_process(arguments).out);
}

// Shorthand for a dicpack recipe. An empty direction becomes "en-ru" in make_build.
BuildRecipe legacy(const std::string& text, const std::string& description = "Test",
                   const std::string& direction = "") {
  return {text, true, description, "", direction};
}

// Each case builds an old and a new dictionary with the real converters and checks diff's exact
// output, its exit status, and its standard error.
TEST(Diff, SmallBuilds) {
  // Two translations that take a translation container each: in the other order, each lies in
  // the other container.
  std::string long_x = "abc#" + std::string(9000, 'x') + "\n", long_y = "bad#" + std::string(8000, 'y') + "\n";
  // Repeats `line` `count` times, to give one word many entries.
  auto times = [](const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
  };
  struct Case {
    const char* name;
    BuildRecipe old_build;
    BuildRecipe new_build;
    std::vector<std::string> options;
    std::string out;
    int status;
  };
  // Status 1 means differences were shown and 0 means none. In "duplicates matched by count", old
  // run a,b,a and new run a,c share one run#a; b becomes c and the second a is removed, hence "-
  // run#b", "+ run#c", "- run#a".
  const Case cases[] = {
      {"the same build", {"abc#x\nabd#y\n"}, {"abc#x\nabd#y\n"}, {}, "", 0},
      {"an entry added", {"abc#x\n"}, {"abc#x\ndef#y\n"}, {}, "~ words: 1 -> 2\n+ def#y\n", 1},
      {"an entry removed", {"abc#x\ndef#y\n"}, {"abc#x\n"}, {}, "~ words: 2 -> 1\n- def#y\n", 1},
      {"a translation changed", {"abc#x\nabd#y\n"}, {"abc#z\nabd#y\n"}, {}, "- abc#x\n+ abc#z\n", 1},
      {"duplicates matched by count",
       {"run#a\nrun#b\nrun#a\n"},
       {"run#a\nrun#c\n"},
       {},
       "~ words: 3 -> 2\n~ substitution table: \"run\" \"ru\" \"un\" -> none\n- run#b\n+ run#c\n- run#a\n",
       1},
      {"a word with many entries",
       {times("run#a\n", 6) + times("run#b\n", 5) + "run#c\n"},
       {times("run#b\n", 7) + "run#c\n" + times("run#a\n", 4)},
       {},
       "- run#a\n+ run#b\n- run#a\n+ run#b\n",
       1},
      {"words in the order of their keys, header fields first",
       {"mid#x\n"},
       {"mid#x\nzoo#1\nadd#2\ncab#3\nbe#4\ncafé#5\n", false, "New"},
       {},
       "~ description: \"Test\" -> \"New\"\n~ words: 1 -> 6\n~ special characters: none -> é\n"
       "+ cab#3\n+ café#5\n+ be#4\n+ add#2\n+ zoo#1\n",
       1},
      // gone, good, home and hood are all typed 4663: find lists them in storage order; a word
      // only the old build holds stays where it was.
      {"words of the same keys as find lists them",
       {"hood#0\nhome#1\n"},
       {"gone#2\nhome#1\ngood#3\n"},
       {},
       "~ words: 2 -> 3\n- hood#0\n+ gone#2\n+ good#3\n",
       1},
      {"layout",
       {"abc#x\n"},
       {"abc#x\n", false, "Test", "1"},
       {},
       "~ layout: e (latin), id 0 -> 1 (numeric), id 9\n",
       1},
      {"help text",
       {"abc#x\n", false, "Test", "e", "Old help\nsecond line"},
       {"abc#x\n", false, "Test", "e", "New help"},
       {},
       "~ help text: \"Old help\\nsecond line \" -> \"New help \"\n",
       1},
      {"translations moved between containers", {long_x + long_y}, {long_y + long_x}, {}, "", 0},
      {"a convert build against a dicpack build of the same text",
       {"abc#x\nbad#y\n"},
       legacy("abc#x\nbad#y\n"),
       {},
       "",
       0},
      {"a dicpack build against a convert build: only the description and the entries",
       legacy("abc#x\nbad#y\n", "Old"),
       {"abc#x\nbad#z\ncafé#w\n", false, "New", "e"},
       {},
       "~ description: \"Old\" -> \"New\"\n- bad#y\n+ bad#z\n+ café#w\n",
       1},
      {"two dicpack builds",
       legacy("abc#x\nbad#y\n"),
       legacy("abc#x\nbad#z\n", "Test", "en-de"),
       {},
       "~ direction: \"en-ru\" -> \"en-de\"\n- bad#y\n+ bad#z\n",
       1},
      {"summary",
       {"abc#x\ndef#y\nmno#1\n"},
       {"abc#z\ndef#y\ntuv#2\n"},
       {"--summary"},
       "header fields changed: 0\nentries added: 1\nentries removed: 1\nentries changed: 1\n",
       1},
      {"keys: the first shown entries that changed",
       {"abc#x\nabd#y\n"},
       {"abc#z\nabd#y\n"},
       {"--keys"},
       "- abc#x\n+ abc#z\n* 2: abc#x -> abc#z\n* 22: abc#x -> abc#z\n* 222: abc#x -> abc#z\n",
       1},
      {"keys: words of the same keys that changed places", {"home#1\ngood#2\n"}, {"good#2\nhome#1\n"}, {}, "", 0},
      {"keys: words of the same keys that changed places, with --keys",
       {"home#1\ngood#2\n"},
       {"good#2\nhome#1\n"},
       {"--keys"},
       "* 4: home#1 -> good#2\n* 46: home#1 -> good#2\n* 466: home#1 -> good#2\n* 4663: home#1 -> good#2\n",
       1},
      {"keys: a word that begins new key sequences",
       {"abc#x\n"},
       {"abc#x\nabcd#y\n"},
       {"--summary", "--keys"},
       "header fields changed: 1\nentries added: 1\nentries removed: 0\nentries changed: 0\n"
       "key sequences whose first shown entry changed: 1\n",
       1},
  };
  // Each case gets a fresh scratch directory, so the fixed names "old" and "new" never meet a
  // previous case's files.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    std::vector<std::string> old_paths = make_build(dir, "old", c.old_build);
    std::vector<std::string> new_paths = make_build(dir, "new", c.new_build);
    ViewRun run = diff(c.options, old_paths, new_paths);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, c.status) << run.err;
    // Standard error stays empty unless the formats differ. In that case it holds exactly the note
    // that only the description and entries are compared.
    std::string note = c.old_build.legacy != c.new_build.legacy
                           ? "the builds are in different formats: only the description and the entries are compared\n"
                           : "";
    EXPECT_EQ(run.err, note);
  }
}

// The two translations of the case above do lie in other containers in the two builds.
TEST(Diff, MovedTranslationsDoMove) {
  // Chunk 66 is translation container 0. Old should hold the 9000 x's alone there and new the 8000
  // y's, so the moved-translations case really moves them.
  ScratchDir dir;
  std::string long_x = "abc#" + std::string(9000, 'x') + "\n", long_y = "bad#" + std::string(8000, 'y') + "\n";
  std::string old_build = make_build(dir, "old", {long_x + long_y})[0];
  std::string new_build = make_build(dir, "new", {long_y + long_x})[0];
  EXPECT_EQ(read_file(old_build + "/66"), std::string(9000, 'x'));
  EXPECT_EQ(read_file(new_build + "/66"), std::string(8000, 'y'));
}

// The first line `find` prints for `keys` on the dictionary loaded, or "(nothing)".
std::string first_found(const std::string& keys, bool legacy) {
  // find_legacy and find_chunks search whatever dictionary was loaded last, so the caller loads a
  // build first. "(nothing)" lets two empty results compare equal.
  TypedKeys typed = parse_keys(keys);
  std::string out = captured([&] { legacy ? find_legacy(typed) : find_chunks(typed); });
  return out.empty() ? "(nothing)" : out.substr(0, out.find('\n'));
}

// A generated dictionary changed in every way diff names: entries removed, translations changed,
// words given another entry before their first, and new words.
std::string changed_text(const std::string& text) {
  // Each line, the last included, is taken to end in '\n'. `line` counts input lines from 0, and
  // the moduli choose which lines to touch.
  std::string changed;
  size_t line = 0;
  for (size_t start = 0; start < text.size(); ++line) {
    size_t end = text.find('\n', start);
    std::string entry = text.substr(start, end - start);
    start = end + 1;
    std::string word = entry.substr(0, entry.find('#'));
    if (line % 9 == 4) continue;
    if (line % 11 == 3) changed += word + "#another first entry\n";
    if (line % 6 == 1) entry += " (changed)";
    changed += entry + "\n";
    if (line % 13 == 7) changed += word + "zz#new word\n";
  }
  return changed;
}

// For both formats on generated builds: the "-" and "+" lines turn the old build's dump into the
// new one's, the words come in the order of their keys, and the "*" lines name exactly the key
// sequences of the words' keys whose first entry find lists differs, with those entries.
TEST(Diff, GeneratedBuildsAgainstDumpAndFind) {
  struct Case {
    bool legacy;
    const char* layout;
    const LayoutTable* table;
    WordScript script;
  };
  // Two convert layouts with different scripts, and one dicpack build using layout code "er" and
  // table 1.
  const Case cases[] = {
      {false, "e", &LayoutTableE, WordScript::latin},
      {false, "n", &LayoutTableN, WordScript::cyrillic},
      {true, "er", &LayoutTable1, WordScript::latin_digits},
  };
  // The seed advances per case, so each case generates a different dictionary.
  uint32_t seed = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    GeneratedDictionary generated = generate_dictionary(c.script, EncodingMode::utf8, *c.table, seed++);
    std::string old_text = generated.text, new_text = changed_text(generated.text);
    ScratchDir dir;
    std::vector<std::string> old_paths = make_build(dir, "old", {old_text, c.legacy, "Test", c.layout});
    std::vector<std::string> new_paths = make_build(dir, "new", {new_text, c.legacy, "Test", c.layout});
    ViewRun run = diff({"--keys"}, old_paths, new_paths);
    ASSERT_EQ(run.status, 1) << run.err;

    // The keys of every word as diff shows it.
    std::map<std::string, std::string> typed;
    // Keys are gathered from both texts, so words only one build holds, such as the removed words
    // and the "zz" words, still resolve.
    for (const std::string* text : {&old_text, &new_text}) {
      for (const ExpectedEntry& entry : entries_of(*text, *c.table, c.legacy))
        typed[entry.line.substr(0, entry.line.find('#'))] = entry.typed;
    }
    std::vector<std::string> old_dump = dump_lines(old_paths);
    // A multiset, because a word can have identical entries more than once.
    std::multiset<std::string> entries(old_dump.begin(), old_dump.end());
    std::map<std::string, std::pair<std::string, std::string>> key_lines;
    std::string previous_keys;
    size_t start = 0;
    // Each output line is a one-character marker, a space, and a body, so the body starts at
    // offset 2.
    while (start < run.out.size()) {
      size_t end = run.out.find('\n', start);
      std::string line = run.out.substr(start, end - start);
      start = end + 1;
      std::string body = line.substr(2);
      if (line[0] == '-' || line[0] == '+') {
        std::string keys = typed.at(body.substr(0, body.find('#')));
        // The keys are digit strings compared as strings, so the order runs "22" before "222"
        // before "23", a word's keys before those extending them.
        EXPECT_LE(previous_keys, keys) << line;
        previous_keys = keys;
        if (line[0] == '-') {
          ASSERT_TRUE(entries.count(body) > 0) << line;
          // erase(find) removes one copy only; erase(body) would drop every duplicate.
          entries.erase(entries.find(body));
        } else {
          entries.insert(body);
        }
      } else if (line[0] == '*') {
        // "* 22: abc#x -> abc#z" gives key_lines["22"] = {"abc#x", "abc#z"}.
        size_t colon = body.find(": "), arrow = body.find(" -> ");
        key_lines[body.substr(0, colon)] = {body.substr(colon + 2, arrow - colon - 2), body.substr(arrow + 4)};
      } else {
        EXPECT_EQ(line[0], '~') << line;
      }
    }
    // Applying the "-" and "+" lines to the old dump must give the new dump exactly. Multiset
    // iteration is sorted, as dump_lines is.
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.end()), dump_lines(new_paths));

    // Every prefix of every word's keys. For example, keys 4663 give 4, 46, 466 and 4663.
    std::set<std::string> prefixes;
    for (const auto& [word, keys] : typed) {
      for (size_t length = 1; length <= keys.size(); ++length) prefixes.insert(keys.substr(0, length));
    }
    // first[0] holds the old build's first find result per key sequence, and first[1] the new
    // build's.
    std::map<std::string, std::string> first[2];
    for (int build = 0; build < 2; ++build) {
      const std::vector<std::string>& paths = build == 0 ? old_paths : new_paths;
      // Whatever loading prints on standard error is captured and thrown away.
      testing::internal::CaptureStderr();
      c.legacy ? load_legacy_dictionary(paths[0], paths[1]) : load_chunk_directory(paths[0]);
      testing::internal::GetCapturedStderr();
      for (const std::string& keys : prefixes) first[build][keys] = first_found(keys, c.legacy);
    }
    size_t changed = 0;
    for (const std::string& keys : prefixes) {
      auto named = key_lines.find(keys);
      // When the first result is the same in both builds, no "*" line may name the key sequence.
      if (first[0][keys] == first[1][keys]) {
        EXPECT_EQ(named, key_lines.end()) << keys;
        continue;
      }
      changed += 1;
      ASSERT_NE(named, key_lines.end()) << keys;
      EXPECT_EQ(named->second.first, first[0][keys]) << keys;
      EXPECT_EQ(named->second.second, first[1][keys]) << keys;
    }
    // Together with the lookups above, this bounds the "*" lines: every changed prefix is named
    // with both entries, and nothing else is.
    EXPECT_EQ(key_lines.size(), changed);
    // Guards against a generated pair whose changes happen never to reach a first entry.
    EXPECT_GT(changed, 10u);
  }
}

TEST(Diff, DamagedAndMissingBuildsAreTrouble) {
  ScratchDir dir;
  std::string text = read_file(SampleDictionary);
  std::string good = make_build(dir, "good", {text})[0];
  // Both builds are named "good", but convert makes a directory "good" while dicpack makes
  // good.dic and good.idx, so they do not clash.
  std::vector<std::string> good_legacy = make_build(dir, "good", legacy(text));
  // Each case damages a fresh copy of a build.
  // Words of keys 22 alone, for a word container that takes the place of another.
  std::string only_22 = make_build(dir, "only-22", {"abc#x\nbad#y\n"})[0];
  struct Case {
    const char* name;
    bool legacy;
    std::function<void(const std::vector<std::string>& paths)> damage;
    std::string first_message;  // the start of the first line on the standard error stream
    bool only_keys_22 = false;  // a copy of only_22 instead of the sample
  };
  // Each first_message is what follows the copy's path at the very start of standard error. Some
  // are whole messages, others only their opening.
  const Case cases[] = {
      {"a word container removed", false, [](const auto& p) { std::remove((p[0] + "/1").c_str()); },
       "/2: its first translation lies in translation container 0 at offset "},
      {"the first word container removed", false, [](const auto& p) { std::remove((p[0] + "/0").c_str()); },
       "/1: its first translation lies in translation container 0 at offset "},
      {"a word container cut short", false,
       [](const auto& p) { write_file(p[0] + "/0", read_file(p[0] + "/0").substr(0, 250)); }, "/0: "},
      {"a translation container too many", false, [](const auto& p) { write_file(p[0] + "/67", "extra"); },
       ": the translations end in translation container 0 at offset "},
      {"the translation container removed", false, [](const auto& p) { std::remove((p[0] + "/66").c_str()); },
       ": translation container 0 (chunk 66) does not exist"},
      {"the word count", false,
       [](const auto& p) {
         std::string index = read_file(p[0] + "/64");
         // The word count sits at offset 2. The sample's 306 words are 0x0132 there; setting the
         // low byte to 7 gives 0x0107, which is 263.
         index[2] = 7;
         write_file(p[0] + "/64", index);
       },
       "/64: word count is 263, but the word containers hold 306 words"},
      {"a key out of range", false,
       [](const auto& p) {
         std::string index = read_file(p[0] + "/64");
         // The key table starts at offset 32 of the index chunk and is indexed by internal code,
         // so 32 + 'a' is code 97's key.
         index[32 + 'a'] = 12;
         write_file(p[0] + "/64", index);
       },
       "/64: key table: internal code 97 has key 12"},
      {"a word container in the place of another", false,
       [](const auto& p) { std::rename((p[0] + "/0").c_str(), (p[0] + "/1").c_str()); },
       "/1: word \"abc\" at offset 162 has the keys 222, which do not begin with 23", true},
      {"the index chunk removed", false, [](const auto& p) { std::remove((p[0] + "/64").c_str()); },
       ": no index chunk (file 64)"},
      {"a dicpack word count", true,
       [](const auto& p) {
         std::string index = read_file(p[1]);
         // The dicpack index also keeps its word count from offset 2, and the same byte change
         // turns 306 into 263.
         index[2] = 7;
         write_file(p[1], index);
       },
       ".idx: word count is 263, but the dictionary file holds 306 word records"},
      {"a dicpack dictionary file cut short", true,
       [](const auto& p) { write_file(p[0], read_file(p[0]).substr(0, 5000)); }, ".dic: record"},
      {"a dicpack help record missing", true,
       [](const auto& p) {
         std::string dictionary = read_file(p[0]);
         write_file(p[0],
                    dictionary.substr(static_cast<uint8_t>(dictionary[0]) | static_cast<uint8_t>(dictionary[1]) << 8));
       },
       ".dic: the first record is not the help record"},
  };
  // Numbers the copies, so each case damages its own fresh copy.
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> paths;
    std::string copy = dir.file("copy" + std::to_string(number++));
    if (c.legacy) {
      paths = {copy + ".dic", copy + ".idx"};
      write_file(paths[0], read_file(good_legacy[0]));
      write_file(paths[1], read_file(good_legacy[1]));
    } else {
      paths = {copy};
      // A convert build is a directory, so it is copied with cp -r.
      ASSERT_EQ(run_program("/bin/cp", {"-r", c.only_keys_22 ? only_22 : good, copy}).status, 0);
    }
    c.damage(paths);
    // The build as diff names it in messages: its paths joined by a space.
    std::string named = paths[0] + (c.legacy ? " " + paths[1] : "");
    // The damaged build is tried both as the old build and as the new build; the message names
    // which side failed.
    for (bool damaged_is_new : {false, true}) {
      std::vector<std::string> sound =
          c.legacy ? good_legacy : std::vector<std::string>{c.only_keys_22 ? only_22 : good};
      // The other side is the undamaged original of the same build, so any fault can only come
      // from the damage.
      ViewRun run = damaged_is_new ? diff({}, sound, paths) : diff({}, paths, sound);
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.out, "");
      // rfind at position 0 tests for a prefix: the first fault is reported under the copy's path.
      EXPECT_EQ(run.err.rfind(copy + c.first_message, 0), 0u) << run.err;
      std::string last = std::string("cannot compare the ") + (damaged_is_new ? "new" : "old") + " build " + named +
                         ": it is damaged (dicview check " + named + " names every fault)\n";
      // After the first line, exactly one line follows: the refusal naming the side and the check
      // command to run.
      EXPECT_EQ(run.err.substr(run.err.find('\n') + 1), last);
    }
  }

  // A build path that does not exist is reported on its own, with no refusal line.
  ViewRun missing = diff({}, {good}, {dir.file("missing")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, dir.file("missing") + ": no such file or directory\n");
  // The new build is a dicpack pair whose index file is missing, so the pair cannot be read.
  ViewRun no_index = diff({}, {good}, {good_legacy[0], dir.file("missing.idx")});
  EXPECT_EQ(no_index.status, 2);
  EXPECT_EQ(no_index.err.rfind(dir.file("missing.idx") + ": cannot open: ", 0), 0u) << no_index.err;
  EXPECT_NE(no_index.err.find("cannot compare the new build " + good_legacy[0] + " " + dir.file("missing.idx") +
                              ": a file cannot be read\n"),
            std::string::npos)
      << no_index.err;
}

TEST(Diff, CommandLine) {
  ScratchDir dir;
  std::string build = make_build(dir, "build", {"abc#x\n"})[0];
  std::vector<std::string> pair = make_build(dir, "build", legacy("abc#x\n"));
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // diff needs one build path or a dicpack pair for each side, and rejects unknown options. Every
  // failure prints its message and then the usage text.
  const Case cases[] = {
      {{"diff"}, "wrong number of arguments for 'diff'\n"},
      {{"diff", build}, "wrong number of arguments for 'diff'\n"},
      {{"diff", build, build, build}, "wrong number of arguments for 'diff'\n"},
      {{"diff", build, pair[0]}, "wrong number of arguments for 'diff'\n"},
      {{"diff", pair[0], pair[1], pair[0]}, "wrong number of arguments for 'diff'\n"},
      {{"diff", "--all", build, build}, "unknown option '--all' for 'diff'\n"},
  };
  for (const Case& c : cases) {
    ViewRun run = view_in_process(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // 15 is the length of "Usage: dicview ", so the message must be followed at once by the usage
    // text.
    EXPECT_EQ(run.err.substr(0, c.message.size() + 15), c.message + "Usage: dicview ") << run.err;
  }
  // Options come anywhere; after "--" every argument is a path.
  EXPECT_EQ(view_in_process({"diff", build, "--summary", pair[0], pair[1], "--keys"}).status, 0);
  // After "--", "--keys" is taken as the new build's path, which does not exist.
  ViewRun after_end = view_in_process({"diff", "--", build, "--keys"});
  EXPECT_EQ(after_end.status, 2);
  EXPECT_EQ(after_end.err, "--keys: no such file or directory\n");

  // The usage text lists diff's synopsis and a one-line summary of what it does.
  ViewRun help = view_in_process({"--help"});
  EXPECT_NE(help.out.find("       dicview diff [--summary] [--keys] OLD NEW\n"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("\n  diff   what changed from build OLD to build NEW"), std::string::npos) << help.out;
}

TEST(Diff, FullDiskIsTrouble) {
  ScratchDir dir;
  std::string old_build = make_build(dir, "old", {read_file(SampleDictionary)})[0];
  std::string new_build = make_build(dir, "new", {"abc#x\n"})[0];
  // Runs the dicview binary through the shell so that standard output can be redirected to
  // /dev/full, where every write fails with "no space left".
  ProgramResult run = run_program("/bin/sh", {"-c", std::string("'") + DICVIEW_BINARY + "' diff '" + old_build + "' '" +
                                                        new_build + "' > /dev/full"});
  // A failed write to standard output is trouble, exit status 2, reported on standard error.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "cannot write to standard output: No space left on device\n");
}

}  // namespace
