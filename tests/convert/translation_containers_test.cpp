// Translation containers: where each translation lands, base containers and relative references,
// and the limits of 16 containers per index and 500 per run.
#include "convert/translation_containers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/message.h"
#include "convert/run_state.h"
#include "tests/convert/record_loop_support.h"

using namespace convert;

namespace {

// A TranslationRef as one number, container in the high 16 bits, so that expectations compare whole.
uint32_t ref(int container, int offset) {
  return static_cast<uint32_t>(container) << 16 | static_cast<uint32_t>(offset);
}

uint32_t append(int length) {
  static const std::string bytes = translation_of(MaxContainerSize);
  TranslationRef stored = append_translation(reinterpret_cast<const uint8_t*>(bytes.data()), length, 1);
  return ref(static_cast<int>(stored.container), static_cast<int>(stored.offset));
}

std::vector<int> container_fills() {
  std::vector<int> fills;
  for (const TranslationContainer& container : g_run.translations.list) fills.push_back(container.fill);
  return fills;
}

}  // namespace

TEST(TranslationContainers, TranslationsFillContainersInOrder) {
  start_test_run();
  EXPECT_EQ(append(100), ref(0, 0));
  EXPECT_EQ(append(MaxContainerSize - 100), ref(0, 100));  // fill reaches exactly MaxContainerSize
  EXPECT_EQ(append(1), ref(1, 0));                         // any further one starts the next container
  EXPECT_EQ(append(MaxContainerSize - 1), ref(1, 1));
  EXPECT_EQ(append(1), ref(2, 0));
  EXPECT_EQ(append(MaxContainerSize - 1), ref(2, 1));  // full again
  EXPECT_EQ(append(5), ref(3, 0));
  EXPECT_EQ(append(MaxContainerSize - 4), ref(4, 0));  // one byte too many: the old container keeps its fill
  EXPECT_EQ(container_fills(),
            (std::vector<int>{MaxContainerSize, MaxContainerSize, MaxContainerSize, 5, MaxContainerSize - 4}));
  EXPECT_EQ(g_run.stats.max_translation_container_size, MaxContainerSize);
}

TEST(TranslationContainers, BaseContainerOfEachIndex) {
  start_test_run();
  add_test_word("ab", translation_of(10000));  // index 0, container 0
  add_test_word("ad", translation_of(6000));   // index 1 continues container 0 at 10000
  add_test_word("ae", translation_of(400));    // does not fit: container 1, delta 1
  add_test_word("ag", translation_of(300));    // index 2 (keys 2 4) begins in container 1
  PhaseResult result = build_containers();
  ASSERT_TRUE(result.completed) << result.messages;
  const struct {
    int index;
    int base_container;
    int first_offset;  // of the index's first translation; its container delta is always 0
  } cases[] = {
      {0, 0, 0},
      {1, 0, 10000},
      {2, 1, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    ReadContainer view = read_built_container(c.index);  // checks every ChunkEntry against its record
    EXPECT_EQ(view.base_container, static_cast<uint32_t>(c.base_container));
    ASSERT_FALSE(view.slot_entries[0].empty());
    EXPECT_EQ(view.slot_entries[0][0].container_delta, 0u);
    EXPECT_EQ(view.slot_entries[0][0].translation_offset, static_cast<uint32_t>(c.first_offset));
  }
  EXPECT_EQ(translations_of(read_built_container(1)),
            (std::vector<std::string>{translation_of(6000), translation_of(400)}));
  EXPECT_EQ(container_fills(), (std::vector<int>{16000, 700}));
}

TEST(TranslationContainers, IndexSpansAtMost16Containers) {
  for (int words : {16, 17}) {
    SCOPED_TRACE(words);
    start_test_run();
    // Index 1 (keys 2 3): no two translations of 16320 bytes share a container.
    for (int i = 0; i < words; ++i) add_test_word("ad", translation_of(16320));
    PhaseResult result = build_containers();
    if (words == 16) {
      ASSERT_TRUE(result.completed) << result.messages;
      EXPECT_EQ(translations_of(read_built_container(1)).size(), 16u);
    } else {
      EXPECT_FALSE(result.completed);
      EXPECT_EQ(result.messages, "fatal: index 23 takes more than 16 translation containers\n");
    }
  }
}

TEST(TranslationContainers, RunHoldsAtMost500Containers) {
  start_test_run();
  for (int i = 0; i < 500; ++i) append(16320);
  EXPECT_EQ(g_run.translations.list.size(), 500u);
  EXPECT_TRUE(g_run.breaches.breaches.empty());
  EXPECT_THROW(append(16320), BreachStop);
  ASSERT_EQ(g_run.breaches.breaches.size(), 1u);
  const Breach& breach = g_run.breaches.breaches[0];
  EXPECT_EQ(breach.limit, Limit::translation_containers);
  EXPECT_EQ(breach.figure, 501);
  EXPECT_EQ(breach.allowed, 500);
}
