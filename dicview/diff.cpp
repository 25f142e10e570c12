// diff: what changed between two builds of a dictionary, in either format. First the header fields
// that differ, then the entries that only one build shows, grouped by word in the order of their
// keys, and with --keys the key sequences whose first shown entry changed; --summary counts them.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/message.h"
#include "dicview/commands.h"
#include "dicview/dicview.h"
#include "dicview/key_tree.h"
#include "dicview/output.h"
#include "dicview/shown_build.h"

namespace dicview {

// diff's options, taken from the command line before the builds are read.
struct DiffOptions {
  bool summary = false;
  bool keys = false;
};

// Entries of one word: its entries in each build, linked in storage order by DiffState::next_entry.
struct WordGroup {
  std::string_view word;
  int32_t first[2] = {-1, -1};
  int32_t last[2] = {-1, -1};
  uint32_t count[2] = {0, 0};
  // The groups only the old build holds that come after this one in the old build (see place_groups).
  int32_t first_after = -1;
  int32_t last_after = -1;
  int32_t next_after = -1;
};

struct DiffCounts {
  size_t header_fields = 0;
  size_t added = 0;
  size_t removed = 0;
  size_t changed = 0;
  size_t key_sequences = 0;
};

struct DiffState {
  const ShownBuild* builds[2];
  std::vector<WordGroup> groups;
  std::vector<int32_t> word_table;      // group numbers by the hash of their words; -1 for none
  std::vector<int32_t> next_entry[2];   // per entry of a build, the next entry of its word
  std::vector<int32_t> group_order[2];  // the groups of each build by their first entry
  std::vector<uint32_t> entry_node[2];  // per entry of a build, the key node of its keys
  KeyTree tree;
  DiffCounts counts;
  std::string out;  // output not yet written
  // The entries of the word being compared, in each build, and whether the other build shows them.
  std::vector<std::string_view> translations[2];
  std::vector<bool> matched[2];
};

// Takes diff's options out of the command line `argv` (the command at argv[1]) into `options`;
// returns the number of words left. An unknown option is a usage error.
static int take_diff_options(int argc, char** argv, DiffOptions& options) {
  int kept = 2;
  bool options_end = false;
  for (int i = 2; i < argc; ++i) {
    std::string word = argv[i];
    if (options_end || word.size() < 2 || word[0] != '-') {
      argv[kept++] = argv[i];
    } else if (word == "--") {
      options_end = true;
    } else if (word == "--summary") {
      options.summary = true;
    } else if (word == "--keys") {
      options.keys = true;
    } else {
      usage_error("unknown option '" + word + "' for 'diff'\n");
    }
  }
  return kept;
}

// The paths of the old and the new build among the words argv[2] on: a build is one path when that
// path is a directory, else two (DICFILE IDXFILE).
static void split_builds(int argc, char** argv, std::vector<std::string> (&paths)[2]) {
  int next = 2;
  for (std::vector<std::string>& build : paths) {
    if (next == argc) usage_error("wrong number of arguments for 'diff'\n");
    int count = names_directory(argv[next]) ? 1 : 2;
    if (next + count > argc) usage_error("wrong number of arguments for 'diff'\n");
    build.assign(argv + next, argv + next + count);
    next += count;
  }
  if (next != argc) usage_error("wrong number of arguments for 'diff'\n");
}

// Reads one build; a build that cannot be read, or that is damaged, is trouble named by its side.
static ShownBuild read_build(const std::vector<std::string>& paths, const char* side) {
  std::string named = paths[0] + (paths.size() > 1 ? " " + paths[1] : "");
  try {
    return read_shown_build(paths);
  } catch (const FatalError&) {
    trouble("cannot compare the %s build %s: it is damaged (dicview check %s names every fault)\n", side, named.c_str(),
            named.c_str());
  } catch (const TroubleError&) {
    trouble("cannot compare the %s build %s: a file cannot be read\n", side, named.c_str());
  }
}

// The header fields that differ: all of them for two builds of one format, else the description.
static void compare_headers(DiffState& state, bool print) {
  const ShownBuild& old_build = *state.builds[OldBuild];
  const ShownBuild& new_build = *state.builds[NewBuild];
  size_t fields = old_build.legacy == new_build.legacy ? old_build.header.size() : 1;
  for (size_t i = 0; i < fields; ++i) {
    const ShownField& was = old_build.header[i];
    const ShownField& is = new_build.header[i];
    if (was.value == is.value) continue;
    state.counts.header_fields += 1;
    if (print) state.out += std::string("~ ") + was.name + ": " + was.value + " -> " + is.value + "\n";
  }
}

// The group of `word`, added when there is none: an open-addressing table of group numbers.
static int32_t group_of_word(DiffState& state, std::string_view word) {
  size_t mask = state.word_table.size() - 1;
  for (size_t slot = std::hash<std::string_view>{}(word)&mask;; slot = (slot + 1) & mask) {
    int32_t g = state.word_table[slot];
    if (g >= 0 && state.groups[static_cast<size_t>(g)].word != word) continue;
    if (g < 0) {
      g = static_cast<int32_t>(state.groups.size());
      state.word_table[slot] = g;
      state.groups.emplace_back();
      state.groups.back().word = word;
    }
    return g;
  }
}

// Puts every entry of both builds into the group of its word and the key tree.
static void group_entries(DiffState& state) {
  size_t entries = state.builds[OldBuild]->entries.size() + state.builds[NewBuild]->entries.size();
  size_t table_size = 16;
  while (table_size < 2 * entries) table_size *= 2;
  state.word_table.assign(table_size, -1);
  state.groups.reserve(entries);
  // A dictionary's words share most of their keys: about one key node per entry, seldom more than
  // two. Room for them at once spares the copies of a growing tree.
  state.tree.nodes.reserve(2 * entries + 1);
  for (int build = OldBuild; build <= NewBuild; ++build) {
    const ShownBuild& shown = *state.builds[build];
    state.next_entry[build].assign(shown.entries.size(), -1);
    state.entry_node[build].resize(shown.entries.size());
    for (size_t i = 0; i < shown.entries.size(); ++i) {
      const ShownEntry& entry = shown.entries[i];
      auto entry_number = static_cast<int32_t>(i);
      state.entry_node[build][i] =
          add_entry_keys(state.tree, shown.keys.data() + entry.keys, entry.key_count, build, entry_number);
      int32_t g = group_of_word(state, shown.word(entry));
      WordGroup& group = state.groups[static_cast<size_t>(g)];
      if (group.count[build] == 0) {
        group.first[build] = entry_number;
        state.group_order[build].push_back(g);
      } else {
        state.next_entry[build][static_cast<size_t>(group.last[build])] = entry_number;
      }
      group.last[build] = entry_number;
      group.count[build] += 1;
    }
  }
}

// Places every group at the key node of its word's keys (in the new build where it has entries),
// in the order find lists them in the new build; a word that only the old build holds comes after
// the word that it followed in the old build.
static void place_groups(DiffState& state) {
  int32_t first_front = -1, last_front = -1;  // old-only groups before every group both builds hold
  int32_t anchor = -1;
  for (int32_t g : state.group_order[OldBuild]) {
    WordGroup& group = state.groups[static_cast<size_t>(g)];
    if (group.count[NewBuild] > 0) {
      anchor = g;
      continue;
    }
    int32_t& first = anchor < 0 ? first_front : state.groups[static_cast<size_t>(anchor)].first_after;
    int32_t& last = anchor < 0 ? last_front : state.groups[static_cast<size_t>(anchor)].last_after;
    if (last < 0) {
      first = g;
    } else {
      state.groups[static_cast<size_t>(last)].next_after = g;
    }
    last = g;
  }
  state.tree.next_member.assign(state.groups.size(), -1);
  auto place = [&](int32_t g) {
    const WordGroup& group = state.groups[static_cast<size_t>(g)];
    int build = group.count[NewBuild] > 0 ? NewBuild : OldBuild;
    add_member(state.tree, state.entry_node[build][static_cast<size_t>(group.first[build])], g);
  };
  auto place_after = [&](int32_t first) {
    for (int32_t g = first; g >= 0; g = state.groups[static_cast<size_t>(g)].next_after) place(g);
  };
  place_after(first_front);
  for (int32_t g : state.group_order[NewBuild]) {
    place(g);
    place_after(state.groups[static_cast<size_t>(g)].first_after);
  }
}

// The translations of a word's entries in one build, in storage order.
static void translations_of(DiffState& state, const WordGroup& group, int build) {
  std::vector<std::string_view>& translations = state.translations[build];
  translations.clear();
  const ShownBuild& shown = *state.builds[build];
  for (int32_t e = group.first[build]; e >= 0; e = state.next_entry[build][static_cast<size_t>(e)]) {
    translations.push_back(shown.translation(shown.entries[static_cast<size_t>(e)]));
  }
}

// Marks the translations that the other build also shows, matched by count: a translation that one
// build shows n times and the other m times is matched min(n, m) times, its first occurrences in
// each.
static void match_translations(DiffState& state) {
  const std::vector<std::string_view>& olds = state.translations[OldBuild];
  const std::vector<std::string_view>& news = state.translations[NewBuild];
  std::vector<bool>& old_matched = state.matched[OldBuild];
  std::vector<bool>& new_matched = state.matched[NewBuild];
  old_matched.assign(olds.size(), false);
  new_matched.assign(news.size(), false);
  if (olds.size() * news.size() <= 64) {
    for (size_t i = 0; i < olds.size(); ++i) {
      for (size_t j = 0; j < news.size(); ++j) {
        if (!new_matched[j] && olds[i] == news[j]) {
          old_matched[i] = new_matched[j] = true;
          break;
        }
      }
    }
    return;
  }
  // A word with many entries: counts instead of pairs, so that the time stays linear.
  std::unordered_map<std::string_view, size_t> in_old, in_new;
  for (std::string_view t : olds) in_old[t] += 1;
  for (std::string_view t : news) in_new[t] += 1;
  for (size_t i = 0; i < olds.size(); ++i) {
    size_t& left = in_new[olds[i]];
    if (left > 0) old_matched[i] = true, left -= 1;
  }
  for (size_t j = 0; j < news.size(); ++j) {
    size_t& left = in_old[news[j]];
    if (left > 0) new_matched[j] = true, left -= 1;
  }
}

// The entries of one word that only one build shows: a removed entry and an added one make a
// changed entry, its "-" line followed by its "+" line.
static void compare_group(DiffState& state, const WordGroup& group, bool print) {
  if (group.count[OldBuild] == 1 && group.count[NewBuild] == 1) {  // most words: one entry in each
    const ShownBuild& old_build = *state.builds[OldBuild];
    const ShownBuild& new_build = *state.builds[NewBuild];
    if (old_build.translation(old_build.entries[static_cast<size_t>(group.first[OldBuild])]) ==
        new_build.translation(new_build.entries[static_cast<size_t>(group.first[NewBuild])])) {
      return;
    }
  }
  translations_of(state, group, OldBuild);
  translations_of(state, group, NewBuild);
  match_translations(state);
  std::vector<std::string_view> only[2];  // removed, added
  for (int build = OldBuild; build <= NewBuild; ++build) {
    for (size_t i = 0; i < state.translations[build].size(); ++i) {
      if (!state.matched[build][i]) only[build].push_back(state.translations[build][i]);
    }
  }
  size_t changed = std::min(only[OldBuild].size(), only[NewBuild].size());
  state.counts.changed += changed;
  state.counts.removed += only[OldBuild].size() - changed;
  state.counts.added += only[NewBuild].size() - changed;
  if (!print) return;
  for (size_t i = 0; i < std::max(only[OldBuild].size(), only[NewBuild].size()); ++i) {
    for (int build = OldBuild; build <= NewBuild; ++build) {
      if (i >= only[build].size()) continue;
      state.out.append(build == OldBuild ? "- " : "+ ").append(group.word).append("#").append(only[build][i]);
      state.out += '\n';
    }
    write_out_when_full(state.out);
  }
}

// An entry as find prints it, or "(nothing)" where find lists no entry.
static std::string shown_entry(const ShownBuild& build, int32_t entry) {
  if (entry < 0) return "(nothing)";
  const ShownEntry& shown = build.entries[static_cast<size_t>(entry)];
  return std::string(build.word(shown)) + "#" + std::string(build.translation(shown));
}

static bool same_shown(const DiffState& state, const KeyNode& node) {
  int32_t was = node.first_shown[OldBuild], is = node.first_shown[NewBuild];
  if (was < 0 || is < 0) return was == is;
  const ShownBuild& old_build = *state.builds[OldBuild];
  const ShownBuild& new_build = *state.builds[NewBuild];
  const ShownEntry& a = old_build.entries[static_cast<size_t>(was)];
  const ShownEntry& b = new_build.entries[static_cast<size_t>(is)];
  return old_build.word(a) == new_build.word(b) && old_build.translation(a) == new_build.translation(b);
}

static void print_summary(const DiffState& state, bool keys) {
  const DiffCounts& counts = state.counts;
  print_out("header fields changed: %zu\nentries added: %zu\nentries removed: %zu\nentries changed: %zu\n",
            counts.header_fields, counts.added, counts.removed, counts.changed);
  if (keys) print_out("key sequences whose first shown entry changed: %zu\n", counts.key_sequences);
}

int diff_builds(int argc, char** argv) {
  DiffOptions options;
  argc = take_diff_options(argc, argv, options);
  std::vector<std::string> paths[2];
  split_builds(argc, argv, paths);
  ShownBuild old_build = read_build(paths[OldBuild], "old");
  ShownBuild new_build = read_build(paths[NewBuild], "new");
  if (old_build.legacy != new_build.legacy) {
    emit_message("the builds are in different formats: only the description and the entries are compared\n");
  }
  DiffState state;
  state.builds[OldBuild] = &old_build;
  state.builds[NewBuild] = &new_build;
  bool print = !options.summary;
  compare_headers(state, print);
  group_entries(state);
  place_groups(state);
  // One walk in key order: the entries word by word, and the key sequences, whose lines follow
  // the entries'.
  std::string key_lines;
  walk_in_key_order(state.tree, [&](const KeyNode& node, const std::string& keys) {
    for (int32_t g = node.first_member; g >= 0; g = state.tree.next_member[static_cast<size_t>(g)]) {
      compare_group(state, state.groups[static_cast<size_t>(g)], print);
    }
    if (!options.keys || keys.empty() || same_shown(state, node)) return;
    state.counts.key_sequences += 1;
    if (!print) return;
    key_lines += "* " + keys + ": " + shown_entry(old_build, node.first_shown[OldBuild]) + " -> " +
                 shown_entry(new_build, node.first_shown[NewBuild]) + "\n";
  });
  write_out(state.out);
  write_out(key_lines);
  if (options.summary) print_summary(state, options.keys);
  // With --keys, a key sequence whose first shown entry changed is a difference of its own, also
  // where the words of the same keys only changed places.
  const DiffCounts& counts = state.counts;
  bool differ = counts.header_fields + counts.added + counts.removed + counts.changed + counts.key_sequences > 0;
  return differ ? StatusNegative : StatusSuccess;
}

}  // namespace dicview
