// Test support: small dictd databases and StarDict dictionaries written by hand.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/import_sources.h"

// `bytes` compressed as one gzip member.
std::string gzip(const std::string& bytes);

// Writes `stem`.index and `stem`.dict (or `stem`.dict.dz, compressed) with one definition per
// headword, in order.
void write_dictd(const std::string& stem, const std::vector<std::pair<std::string, std::string>>& entries,
                 bool compressed);

// Writes `stem`.ifo, .idx[.gz], .dict[.dz] and, with synonyms, .syn.
void write_stardict(const std::string& stem, const StardictBuild& build);
