// Substring compression: the SubstitutionTable of frequent 2- and 3-byte substrings of the words,
// and the one-byte substitution codes 127 + i that stand for entry i in stored word texts.
#pragma once

#include <cstdint>

#include "word_index.h"

inline constexpr int MaxSubstitutions = 65;
inline constexpr uint8_t FirstSubstitutionCode = 127;

struct Substitution {
  const uint8_t* bytes;  // own copy in the StringPool; the first `length` bytes are used
  int32_t length;        // 2 or 3
};

struct SubstitutionTable {
  Substitution entries[MaxSubstitutions];
  int count = 0;
};

extern SubstitutionTable g_substitutions;

// Counts every 2- and 3-byte substring of the loaded words and chooses the table: 3-byte entries
// first, each length in order of selection. Called once, after loading.
void build_substitution_table();

// Replaces substrings of `entry`'s text from position `start` on by their codes, lowers its
// length accordingly and adds the bytes removed to the bytes-saved statistic.
void apply_substitutions(WordEntry& entry, int start);
