// Test support for the record loop in-process: words entered by hand (layout e, CP1251 mode), the
// dictionary builder run as the run sequence runs it, and the containers it produced read back
// through dicview's reader.
#include "tests/convert/record_loop_support.h"

#include <gtest/gtest.h>

#include <cstring>

#include "convert/dictionary_loader.h"
#include "convert/run.h"
#include "convert/run_state.h"
#include "convert/substitution.h"
#include "convert/translation_containers.h"
#include "convert/word_containers.h"
#include "dicview/chunk_reader.h"

using namespace convert;

// Every other helper here works on the g_run this resets: add_test_word takes its keys from
// g_run.settings.layout and its line number from g_run.stats.words_loaded.
void start_test_run() { start_run(*chunk_layout_by_letter('e'), EncodingMode::cp1251); }

WordEntry& add_test_word(const std::string& word, const std::string& translation) {
  KeySequence keys;
  make_key_sequence(reinterpret_cast<const uint8_t*>(word.c_str()), g_run.settings.layout, keys);
  // A word of fewer than two keys has no first two keys to choose its WordIndex; this check only
  // records a failure, and the word is still added.
  EXPECT_GE(keys.count, 2) << word;
  // This is one past the number of words loaded so far, so hand-entered words get line numbers 1,
  // 2, 3 in the order they are added.
  int64_t line = g_run.stats.words_loaded + 1;
  return add_loaded_word(line, reinterpret_cast<const uint8_t*>(word.data()), static_cast<int32_t>(word.size()), keys,
                         reinterpret_cast<const uint8_t*>(translation.data()),
                         static_cast<int32_t>(translation.size()));
}

std::string translation_of(int length) {
  std::string translation;
  // The letters a to z repeat, so length 28 gives the alphabet followed by ab, and a shorter
  // translation is always a prefix of a longer one.
  for (int i = 0; i < length; ++i) translation += static_cast<char>('a' + i % 26);
  return translation;
}

PhaseResult build_containers() {
  return run_phase([] { build_dictionary(BuildPhase::word_records, print_after_phase); });
}

Bytes word_container_bytes(int index) {
  const WordContainer& container = g_run.word_containers[static_cast<size_t>(index)];
  // Only the first fill bytes belong to the container; the rest of container.bytes is not copied.
  return Bytes(container.bytes.begin(), container.bytes.begin() + container.fill);
}

// Gives dicview's reader the run's SubstitutionTable and layout, the index chunk fields it
// expands stored texts with.
static void hand_substitutions_to_reader() {
  dicview::IndexHeader& header = dicview::g_chunks.header;
  header.keys = g_run.settings.layout;
  header.substitution_count = g_run.substitutions.count;
  for (int i = 0; i < g_run.substitutions.count; ++i) {
    const Substitution& entry = g_run.substitutions.entries[i];
    dicview::SubstitutionEntry& read = header.substitutions[i];
    // Zeroing first leaves every byte past entry.length at zero, so a 2-byte entry never carries a
    // third byte left from an earlier call.
    std::memset(read.bytes, 0, sizeof read.bytes);
    std::memcpy(read.bytes, entry.bytes, static_cast<size_t>(entry.length));
    read.length = entry.length;
  }
}

ReadContainer read_built_container(int index) {
  // The reset comes first because hand_substitutions_to_reader writes only the first count entries
  // and translations are appended below, so nothing from a previous call survives.
  dicview::g_chunks = {};
  dicview::g_chunks.directory = "in-process run";
  hand_substitutions_to_reader();
  for (int n = 0; n < IndexCount; ++n) {
    dicview::g_chunks.has_container[n] = true;
    dicview::g_chunks.containers[n] = {"word container " + std::to_string(n), word_container_bytes(n)};
  }
  // Translation containers keep their list order, so position k is container k, which is what
  // base_container and the container deltas count from.
  for (size_t k = 0; k < g_run.translations.list.size(); ++k) {
    const TranslationContainer& container = g_run.translations.list[k];
    dicview::g_chunks.translations.push_back(
        {"translation container " + std::to_string(k),
         Bytes(container.bytes.begin(), container.bytes.begin() + container.fill)});
  }
  return read_container(index);
}

std::string expand_stored_text(const std::string& stored) {
  // This is checked before the memcpy into record.stored, so a longer text gives a test failure
  // and an empty result instead of a copy.
  if (stored.size() > static_cast<size_t>(MaxWordLength)) {
    ADD_FAILURE() << "a stored text holds at most " << MaxWordLength << " bytes";
    return {};
  }
  // Expanding needs only the SubstitutionTable and layout, so no containers are handed over here.
  dicview::g_chunks = {};
  hand_substitutions_to_reader();
  dicview::WordRecord record;
  record.stored_length = static_cast<int>(stored.size());
  std::memcpy(record.stored, stored.data(), stored.size());
  dicview::DecodedWord word;
  dicview::expand_word(record, word);
  return std::string(reinterpret_cast<const char*>(word.text), static_cast<size_t>(word.length));
}
