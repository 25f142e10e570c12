// Test support for the record loop in-process: words entered by hand (layout e, CP1251 mode), the
// dictionary builder run as the run sequence runs it, and the containers it produced.
#include "tests/convert/record_loop_support.h"

#include <gtest/gtest.h>

#include "convert/key_index.h"
#include "common/message.h"
#include "convert/run_state.h"
#include "convert/string_pool.h"
#include "convert/translation_containers.h"
#include "convert/word_containers.h"
#include "convert/word_records.h"

using namespace convert;

void start_test_run() {
  reset_run_state();
  g_settings.layout = LayoutTableE;
}

WordEntry& add_test_word(const std::string& word, const std::string& translation) {
  auto* text = pool_store(reinterpret_cast<const uint8_t*>(word.data()), word.size());
  KeySequence keys;
  make_key_sequence(text, g_settings.layout, keys);
  EXPECT_GE(keys.count, 2) << word;
  WordEntry& entry = add_word_entry(index_number(keys));
  entry.text = text;
  entry.length = static_cast<int32_t>(word.size());
  entry.keys = keys;
  entry.translation = pool_store(reinterpret_cast<const uint8_t*>(translation.data()), translation.size());
  entry.translation_length = static_cast<int32_t>(translation.size());
  g_stats.words_loaded += 1;
  return entry;
}

std::string translation_of(int length) {
  std::string translation;
  for (int i = 0; i < length; ++i) translation += static_cast<char>('a' + i % 26);
  return translation;
}

BuildResult build_containers() {
  testing::internal::CaptureStderr();
  bool completed = true;
  try {
    build_word_records();
    print_chunk_statistics();
    append_terminators();
    assemble_container_headers();
  } catch (const FatalError&) {
    completed = false;
  }
  return {completed, testing::internal::GetCapturedStderr()};
}

Bytes word_container_bytes(int index) {
  const WordContainer& container = g_word_containers[index];
  return Bytes(container.bytes.begin(), container.bytes.begin() + container.fill);
}

std::vector<Bytes> translation_container_bytes() {
  std::vector<Bytes> chunks;
  for (const TranslationContainer& container : g_translations.list) {
    chunks.emplace_back(container.bytes.begin(), container.bytes.begin() + container.fill);
  }
  return chunks;
}
