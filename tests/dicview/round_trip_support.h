// Test support for the round trips: comparing printed entries with the expected ones, and find
// checked for exactness on every key prefix of a dictionary.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dicview/key_prefix.h"
#include "tests/dicview/generated_dictionary.h"
#include "tests/support/byte_text.h"

std::vector<std::string> sorted_lines(const std::vector<ExpectedEntry>& entries);

// What a command run in-process prints on the standard output stream.
std::string captured(const std::function<void()>& command);

// For every prefix of `shortest` to `longest` keys of every word, every word's stored key
// sequence and the keys of every whole word: find gives exactly the entries whose whole words'
// keys begin with it, with status 0, or none with status 1. `find` runs the command on the
// dictionary already loaded.
void expect_find_exact(const std::vector<ExpectedEntry>& entries, int shortest, int longest,
                       const std::function<int(const dicview::TypedKeys&)>& find);

// Every entry's word, typed as text, has the keys of its whole word in the dictionary read into
// g_chunks (`chunks`) or g_legacy.
void expect_word_keys(const std::vector<ExpectedEntry>& entries, bool chunks);
