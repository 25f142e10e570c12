// Test support for the round trips: comparing printed entries with the expected ones, and find
// checked for exactness on every key prefix of a dictionary.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dicview/key_prefix.h"
#include "tests/dicview/generated_dictionary.h"

std::vector<std::string> sorted_lines(const std::string& text);
std::vector<std::string> sorted_lines(const std::vector<ExpectedEntry>& entries);

// What a command run in-process prints on the standard output stream.
std::string captured(const std::function<void()>& command);

// For every prefix of `shortest` to `longest` keys of every word, and every word's full key
// sequence: find gives exactly the entries whose keys begin with it. `find` runs the command on
// the dictionary already loaded.
void expect_find_exact(const std::vector<ExpectedEntry>& entries, int shortest, int longest,
                       const std::function<void(const dicview::TypedKeys&)>& find);
