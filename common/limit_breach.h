// Limit breaches: the places where a dictionary goes past a hard limit of its format, kept as
// data. A normal converter run ends at its first breach with that limit's fatal message; a
// planning run (dicfit) notes every breach and goes on, and the planner reads the list. Each
// converter names its format's limits in an enum of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "common/key_sequence.h"

template <typename Limit>
struct LimitBreach {
  Limit limit;
  // The index (its two keys), key slot or key prefix the breach concerns; no keys for the whole
  // dictionary or for one word.
  KeySequence keys{};
  int64_t entry = -1;          // the word it concerns (its place in load order), -1 for none
  int64_t figure = 0;          // what the dictionary takes: containers, chunks, bytes, an offset
  int64_t allowed = 0;         // the most the format holds
  std::vector<int64_t> lines;  // the dictionary lines concerned, in the order they were met
};

template <typename Limit>
struct BreachList {
  bool stop_at_first = true;  // a normal run: the first breach ends the run
  std::vector<LimitBreach<Limit>> breaches;
  std::unordered_map<uint64_t, size_t> places;  // limit and keys -> its breach, for breaches not of one word
};

// Thrown by `note_breach` when the list stops at its first breach; the function that runs the
// phases after loading catches it.
struct BreachStop {};

// The first `count` keys of `keys` as a key prefix.
KeySequence key_prefix(const uint16_t* keys, int count);

// A limit (by its number) and keys in one number, equal only for equal limits and keys.
uint64_t breach_place(int limit, const KeySequence& keys);

// Notes that the dictionary takes `figure` where `limit` allows `allowed`, at `keys`, for the
// dictionary line `line` (0 for none). A breach noted before for the same limit and keys takes the
// larger figure and the line; a breach of one word (`entry` from 0) is always a breach of its own.
// Throws BreachStop when the list stops at its first breach.
template <typename Limit>
void note_breach(BreachList<Limit>& list, Limit limit, const KeySequence& keys, int64_t figure, int64_t allowed,
                 int64_t line, int64_t entry = -1) {
  size_t at = list.breaches.size();
  if (entry < 0) at = list.places.emplace(breach_place(static_cast<int>(limit), keys), at).first->second;
  if (at == list.breaches.size()) list.breaches.push_back({limit, keys, entry, figure, allowed, {}});
  LimitBreach<Limit>& breach = list.breaches[at];
  breach.figure = std::max(breach.figure, figure);
  if (line > 0) breach.lines.push_back(line);
  if (list.stop_at_first) throw BreachStop{};
}

// Runs the phases after loading, phase p being `work[p]`, from `first` on: a phase that a breach
// ends (BreachStop) is the last to run. `after_phase`, when given, is called once each phase has
// ended, completed or stopped.
template <typename Phase, size_t Count>
void run_phases(void (*const (&work)[Count])(), Phase first, void (*after_phase)(Phase phase)) {
  for (size_t p = static_cast<size_t>(first); p < Count; ++p) {
    bool stopped = false;
    try {
      work[p]();
    } catch (const BreachStop&) {
      stopped = true;
    }
    if (after_phase != nullptr) after_phase(static_cast<Phase>(p));
    if (stopped) return;
  }
}

// The breaches of `limit` among `breaches`, in the order they were noted.
template <typename Limit>
std::vector<const LimitBreach<Limit>*> breaches_of(const std::vector<LimitBreach<Limit>>& breaches, Limit limit) {
  std::vector<const LimitBreach<Limit>*> found;
  for (const LimitBreach<Limit>& breach : breaches) {
    if (breach.limit == limit) found.push_back(&breach);
  }
  return found;
}

// The first breach noted, or nullptr.
template <typename Limit>
const LimitBreach<Limit>* first_breach(const BreachList<Limit>& list) {
  return list.breaches.empty() ? nullptr : &list.breaches.front();
}
