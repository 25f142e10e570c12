// Test support for the round trips: comparing printed entries with the expected ones, and find
// checked for exactness on every key prefix of a dictionary.
#include "tests/dicview/round_trip_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace dicview;

std::vector<std::string> sorted_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<std::string> sorted_lines(const std::vector<ExpectedEntry>& entries) {
  std::vector<std::string> lines;
  for (const ExpectedEntry& entry : entries) lines.push_back(entry.line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::string captured(const std::function<void()>& command) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  command();
  testing::internal::GetCapturedStderr();
  return testing::internal::GetCapturedStdout();
}

void expect_find_exact(const std::vector<ExpectedEntry>& entries, int shortest, int longest,
                       const std::function<void(const TypedKeys&)>& find) {
  std::set<std::string> prefixes;
  for (const ExpectedEntry& entry : entries) {
    std::string keys = key_digits(entry.keys.keys, entry.keys.count);
    for (int length = shortest; length <= std::min(longest, entry.keys.count); ++length)
      prefixes.insert(keys.substr(0, length));
    prefixes.insert(keys);
  }
  for (const std::string& prefix : prefixes) {
    TypedKeys typed = parse_keys(prefix);
    std::vector<ExpectedEntry> expected;
    for (const ExpectedEntry& entry : entries) {
      if (keys_begin_with(entry.keys, typed.keys, typed.count)) expected.push_back(entry);
    }
    EXPECT_EQ(sorted_lines(captured([&] { find(typed); })), sorted_lines(expected)) << "keys " << prefix;
  }
}
