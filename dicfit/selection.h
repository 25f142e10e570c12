// The fit's choice of entries for convert: in each word container, and within the translation
// containers of each index and of the whole dictionary, the entries that cost least in the
// resources that limit them; the priority list's words first, in its order.
#pragma once

#include <cstdint>
#include <vector>

#include "common/chunk_format.h"
#include "dicfit/fit_entries.h"

namespace dicfit {

// What a choice may fill, in bytes: word records in each word container, translations of each
// index and translations in all.
struct FitBudgets {
  int64_t records[IndexCount] = {};
  int64_t index_translations[IndexCount] = {};
  int64_t translations = 0;
};

// What the choice made of an entry: kept, or left out for the resource that limits it.
enum class Choice : uint8_t { kept, records, index_translations, translations };

// Chooses the most entries within `budgets`. The listed entries (a rank below Unlisted) are taken
// first, in the order of their ranks, each one that still fits; the unlisted ones fill what is
// left, the cheapest first, where an entry's cost weighs its record and its translation by how
// scarce each resource is (one price for the record bytes of each word container, one for the
// translation bytes of each index and one for all translations, as low as the budgets allow).
std::vector<Choice> choose_entries(const FitEntries& entries, const FitBudgets& budgets);

}  // namespace dicfit
