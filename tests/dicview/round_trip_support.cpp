// Test support for the round trips: comparing printed entries with the expected ones, and find
// checked for exactness on every key prefix of a dictionary.
#include "tests/dicview/round_trip_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "dicview/word_keys.h"

using namespace dicview;

// Copies only each entry's printed line and sorts the copies, so the comparison with printed
// output ignores the order of the entries.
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
  // The captured standard error is read and thrown away, so messages from the command do not reach
  // the test log.
  testing::internal::GetCapturedStderr();
  return testing::internal::GetCapturedStdout();
}

void expect_find_exact(const std::vector<ExpectedEntry>& entries, int shortest, int longest,
                       const std::function<int(const TypedKeys&)>& find) {
  // A set, because the same prefix comes from many words and from a word's stored keys and its
  // whole typed keys, and each should be tried once; for typed "43556" with 1 to 4 keys it holds
  // "4", "43", "435", "4355" and "43556".
  std::set<std::string> prefixes;
  for (const ExpectedEntry& entry : entries) {
    // The bound is clipped to the word's length, so a two-key word gives only "4" and "43".
    for (int length = shortest; length <= std::min<int>(longest, static_cast<int>(entry.typed.size())); ++length)
      prefixes.insert(entry.typed.substr(0, static_cast<size_t>(length)));
    prefixes.insert(key_digits(entry.keys.keys, entry.keys.count));
    prefixes.insert(entry.typed);
  }
  for (const std::string& prefix : prefixes) {
    TypedKeys typed = parse_keys(prefix);
    std::vector<ExpectedEntry> expected;
    for (const ExpectedEntry& entry : entries) {
      // Starts-with test: compare returns nonzero when typed is shorter than the prefix, so a
      // longer prefix never matches a shorter word.
      if (entry.typed.compare(0, prefix.size(), prefix) == 0) expected.push_back(entry);
    }
    int status = 0;
    std::string out = captured([&] { status = find(typed); });
    EXPECT_EQ(sorted_lines(out), sorted_lines(expected)) << "keys " << prefix;
    // Find must end with status 1 exactly when no entry begins with these keys, and with 0
    // otherwise.
    EXPECT_EQ(status, expected.empty() ? 1 : 0) << "keys " << prefix;
  }
}

void expect_word_keys(const std::vector<ExpectedEntry>& entries, bool chunks) {
  for (const ExpectedEntry& entry : entries) {
    // The word is the text before the first '#'; a line without '#' keeps its whole text.
    std::string word = entry.line.substr(0, entry.line.find('#'));
    TypedKeys keys;
    // A failed ASSERT returns from this function, so the remaining entries are not checked.
    ASSERT_TRUE(word_keys(word, chunks, keys)) << word;
    EXPECT_EQ(key_digits(keys.keys, keys.count), entry.typed) << word;
  }
}
