// dicfit's check of a fitted output runs the converters' phases in-process: a refusal is its
// answer, and the converter's message that comes with it is not shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dicfit/chunk_plan.h"
#include "dicfit/input_text.h"

using namespace dicfit;

namespace {

int text_file(const std::string& text) { return memory_file(std::vector<uint8_t>(text.begin(), text.end())); }

TEST(DicfitAccepts, ConvertsRefusalIsSilent) {
  Options options;
  options.layout = chunk_layout_by_letter('e');
  // 17 translations of 16000 bytes in one index need a 17th translation container.
  std::string refused;
  for (char c = 'a'; c < 'a' + 17; ++c) refused += std::string("ab") + c + "#" + std::string(16000, 't') + "\n";
  struct Case {
    const char* name;
    std::string text;
    bool accepted;
  } cases[] = {{"fits", "hello#world\n", true}, {"17 containers", refused, false}, {"no #", "hello\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int fd = text_file(c.text);
    ASSERT_GE(fd, 0);
    ChunkMeasure measure;
    testing::internal::CaptureStderr();
    bool accepted = convert_accepts(options, fd, measure);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ::close(fd);
    EXPECT_EQ(accepted, c.accepted);
  }
}

}  // namespace
