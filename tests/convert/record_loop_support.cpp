// Test support for the record loop in-process: words entered by hand (layout e, CP1251 mode), the
// dictionary builder run as the run sequence runs it, and the containers it produced.
#include "tests/convert/record_loop_support.h"

#include <gtest/gtest.h>

#include "convert/key_index.h"
#include "common/message.h"
#include "convert/dictionary_loader.h"
#include "convert/run.h"
#include "convert/run_state.h"
#include "convert/translation_containers.h"
#include "convert/word_containers.h"
#include "convert/word_records.h"

using namespace convert;

void start_test_run() {
  reset_run_state();
  g_settings.layout = LayoutTableE;
}

WordEntry& add_test_word(const std::string& word, const std::string& translation) {
  KeySequence keys;
  make_key_sequence(reinterpret_cast<const uint8_t*>(word.c_str()), g_settings.layout, keys);
  EXPECT_GE(keys.count, 2) << word;
  return add_loaded_word(reinterpret_cast<const uint8_t*>(word.data()), static_cast<int32_t>(word.size()), keys,
                         reinterpret_cast<const uint8_t*>(translation.data()), static_cast<int32_t>(translation.size()));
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
    build_word_containers();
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
