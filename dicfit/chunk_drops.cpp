// Dropping entries from a build for convert: what covers the excess of each limit, by what the
// entries take in the last build.
#include "dicfit/chunk_drops.h"

#include <algorithm>

#include "common/key_sequence.h"
#include "dicfit/chunk_entries.h"

namespace dicfit {

using convert::Breach;
using convert::Limit;
using convert::WordEntry;
using convert::WordIndex;

// The lines of the largest `sizes` (bytes and line, the earlier line first among equals) whose
// bytes together reach `bytes`. Sizes are whole bytes, or shares of them (a ChunkEntry shared by
// the words of its chunk); the sum is exact for either.
template <typename Size>
static std::vector<size_t> largest_covering(std::vector<std::pair<Size, size_t>> sizes, int64_t bytes) {
  std::stable_sort(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<size_t> lines;
  double covered = 0;
  for (const auto& size : sizes) {
    if (covered >= static_cast<double>(bytes)) break;
    covered += size.first;
    lines.push_back(size.second);
  }
  return lines;
}

std::vector<size_t> largest_records_covering(const Breach& breach) {
  std::vector<std::pair<int32_t, size_t>> records;
  for (const WordEntry& word : convert::built_words(index_number(breach.keys))) {
    records.push_back({word.record_size, line_of(word)});
  }
  return largest_covering(std::move(records), breach.figure - breach.allowed);
}

std::vector<size_t> longest_translations_covering(int index, int64_t bytes) {
  std::vector<std::pair<int32_t, size_t>> translations;
  for (int i = index < 0 ? 0 : index; i < (index < 0 ? IndexCount : index + 1); ++i) {
    for (const WordEntry& word : convert::built_words(i))
      translations.push_back({word.translation_length, line_of(word)});
  }
  return largest_covering(std::move(translations), bytes);
}

std::vector<const Breach*> crowded_key_slots(const ChunkMeasure& measure) {
  std::vector<const Breach*> crowded = breaches_of(measure.breaches, Limit::key_slot_chunks);
  auto place = [](const Breach* breach) {
    return std::pair(index_number(breach->keys), key_slot_number(breach->keys.keys, breach->keys.count));
  };
  std::sort(crowded.begin(), crowded.end(), [&](const Breach* a, const Breach* b) { return place(a) < place(b); });
  return crowded;
}

size_t kept_lines(const LineChoice& lines) {
  return static_cast<size_t>(std::count(lines.kept.begin(), lines.kept.end(), 1));
}

std::vector<char> kept_entries(const FitEntries& entries, const LineChoice& lines) {
  std::vector<char> kept(entries.size());
  for (size_t e = 0; e < entries.size(); ++e) kept[e] = lines.kept[entries[e].line - 1];
  return kept;
}

// One entry as a candidate for dropping.
struct Candidate {
  int64_t rank;    // priority rank of its word (Unlisted first)
  int64_t weight;  // what the choice drops first: the largest
  size_t line;     // its line in the loaded text
};

// Sorts the candidates into dropping order and takes them until their weights cover `need`.
static void drop_covering(std::vector<Candidate>& candidates, int64_t need, DropReason reason, LineChoice& lines) {
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.rank != b.rank) return a.rank > b.rank;
    return a.weight > b.weight;
  });
  int64_t covered = 0;
  for (const Candidate& candidate : candidates) {
    if (covered >= need) break;
    if (!lines.kept[candidate.line - 1]) continue;
    lines.drop(candidate.line, reason);
    covered += candidate.weight;
  }
}

// The words of a key slot with more than 255 chunks that the fit drops: those of its smallest chunks.
static void thin_crowded_slot(const Breach& crowded, LineChoice& lines) {
  int index = index_number(crowded.keys);
  int level = crowded.keys.count;
  int slot = key_slot_number(crowded.keys.keys, level);
  const WordIndex& words = convert::built_words(index);
  std::vector<int32_t> offsets(words.size() + 1, 0);  // record offset of each word in the record area
  for (size_t k = 0; k < words.size(); ++k) offsets[k + 1] = offsets[k] + words[k].record_size;
  const std::vector<ChunkEntry>& entries = convert::built_key_slot(index, slot).chunk_entries;
  std::vector<size_t> starts;  // the ordinal that begins each chunk
  for (const ChunkEntry& entry : entries) {
    starts.push_back(static_cast<size_t>(
        std::lower_bound(offsets.begin(), offsets.end(), static_cast<int32_t>(entry.record_offset)) - offsets.begin()));
  }
  starts.push_back(words.size());
  std::vector<std::vector<size_t>> chunks(entries.size());
  for (size_t c = 0; c + 1 < starts.size(); ++c) {
    for (size_t k = starts[c]; k < starts[c + 1]; ++k) {
      if (words[k].keys.count >= level && key_slot_number(words[k].keys.keys, level) == slot) {
        chunks[c].push_back(line_of(words[k]));
      }
    }
  }
  std::stable_sort(chunks.begin(), chunks.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
  uint32_t digits = 0;
  for (int i = 0; i < level; ++i) digits = digits * 10 + crowded.keys.keys[i];
  DropReason reason{Drop::key_slot_chunks, digits};
  for (size_t c = 0; c < chunks.size() - MaxChunksOnSlot; ++c) {
    for (size_t line : chunks[c]) lines.drop(line, reason);
  }
}

// The words of each index in the last build as loaded (texts before substitution), in their order;
// `kept` are the lines built.
using LoadedBuild = std::vector<const WordEntry*>[IndexCount];

static void find_loaded_words(const std::vector<char>& kept, LoadedBuild& loaded) {
  for (int index = 0; index < IndexCount; ++index) {
    loaded[index].clear();
    for (const WordEntry& word : convert::loaded_words(index)) {
      if (kept[line_of(word) - 1]) loaded[index].push_back(&word);
    }
  }
}

// What dropping the word at `ordinal` saves in its records: its record, less what the next record
// grows when it shares its prefix with the word before instead (a record takes at most
// MaxLongPrefix bytes from the one before it).
static int64_t record_saving(const LoadedBuild& loaded, int index, size_t ordinal) {
  const WordIndex& words = convert::built_words(index);
  const std::vector<const WordEntry*>& as_loaded = loaded[index];
  int64_t saving = words[ordinal].record_size;
  if (ordinal + 1 >= words.size()) return saving;
  const WordEntry& next = *as_loaded[ordinal + 1];
  int shared_now = std::min(convert::shared_prefix(next.text, next.length, as_loaded[ordinal]->text), MaxLongPrefix);
  int shared_then =
      ordinal == 0
          ? 0
          : std::min(convert::shared_prefix(next.text, next.length, as_loaded[ordinal - 1]->text), MaxLongPrefix);
  return saving - std::max(0, shared_now - shared_then);
}

// What dropping each word of index `index` in the last build saves in its word container: its
// record and the ChunkEntries it costs.
static std::vector<int32_t> container_savings(const LoadedBuild& loaded, int index) {
  std::vector<int32_t> savings = chunk_entry_costs(loaded[index]);
  for (size_t k = 0; k < savings.size(); ++k) savings[k] += static_cast<int32_t>(record_saving(loaded, index, k));
  return savings;
}

void container_savings(const LineChoice& lines, std::vector<int32_t> (&savings)[IndexCount]) {
  LoadedBuild loaded;
  find_loaded_words(lines.kept, loaded);
  for (int index = 0; index < IndexCount; ++index) savings[index] = container_savings(loaded, index);
}

size_t fewest_drops_covering(const Breach& breach) {
  const WordIndex& words = convert::built_words(index_number(breach.keys));
  size_t count = words.size();
  // Dropping a set of words saves their records and the ChunkEntries of the chunks they empty or
  // join to an earlier chunk of their key slot. A chunk joins an earlier one only when the word
  // before it is dropped (or its first word, where that word began the chunk after a longer one of
  // its slot). Each word is charged with its record, its share of each of its chunks' ChunkEntry
  // and the ChunkEntries its drop alone may join, so that no set saves more than its words'
  // charges while the records share the prefixes they share now.
  constexpr int Levels = LongestSlotPrefix - ContainerKeyCount + 1;
  std::vector<int32_t> chunk_of(count * Levels, -1);  // per word and level
  std::vector<int32_t> chunk_words;                    // per chunk
  std::vector<int64_t> joined(count, 0);               // per word, ChunkEntry bytes its drop may join
  std::vector<int32_t> chunks_on_slot(SlotsPerIndex, 0);
  for (size_t k = 0; k < count; ++k) {
    const WordEntry& word = words[k];
    const WordEntry* before = k == 0 ? nullptr : &words[k - 1];
    for (int level = ContainerKeyCount; level <= LongestSlotPrefix && word.keys.count >= level; ++level) {
      int slot = key_slot_number(word.keys.keys, level);
      int32_t& chunk = chunk_of[k * Levels + (level - ContainerKeyCount)];
      if (!begins_chunk(before, word, level)) {
        chunk = chunk_of[(k - 1) * Levels + (level - ContainerKeyCount)];
      } else {
        chunk = static_cast<int32_t>(chunk_words.size());
        chunk_words.push_back(0);
        if (chunks_on_slot[slot] > 0) {
          joined[k - 1] += ChunkEntrySize;
          if (before->keys.count >= level && key_slot_number(before->keys.keys, level) == slot) {
            joined[k] += ChunkEntrySize;
          }
        }
        chunks_on_slot[slot] += 1;
      }
      chunk_words[chunk] += 1;
    }
  }
  std::vector<std::pair<double, size_t>> charges(count);
  for (size_t k = 0; k < count; ++k) {
    double charge = static_cast<double>(words[k].record_size + joined[k]);
    for (int level = 0; level < Levels; ++level) {
      int32_t chunk = chunk_of[k * Levels + level];
      if (chunk >= 0) charge += static_cast<double>(ChunkEntrySize) / chunk_words[chunk];
    }
    charges[k] = {charge, line_of(words[k])};
  }
  return largest_covering(std::move(charges), breach.figure - breach.allowed).size();
}

bool drop_for_word_containers(const ChunkMeasure& measure, const std::vector<int64_t>& ranks, LineChoice& lines) {
  size_t kept_before = kept_lines(lines);
  LoadedBuild loaded;
  find_loaded_words(lines.kept, loaded);
  for (const Breach* breach : breaches_of(measure.breaches, Limit::word_container_size)) {
    int index = index_number(breach->keys);
    const WordIndex& words = convert::built_words(index);
    std::vector<int32_t> savings = container_savings(loaded, index);
    std::vector<Candidate> records;
    for (size_t k = 0; k < words.size(); ++k) {
      size_t line = line_of(words[k]);
      records.push_back({ranks[line - 1], savings[k], line});
    }
    drop_covering(records, breach->figure - breach->allowed, {Drop::word_container, static_cast<uint32_t>(index)},
                  lines);
  }
  for (const Breach* crowded : crowded_key_slots(measure)) thin_crowded_slot(*crowded, lines);
  return kept_lines(lines) < kept_before;
}

void drop_for_translations(const FitEntries& entries, LineChoice& lines) {
  for (;;) {
    std::vector<char> kept = kept_entries(entries, lines);
    TranslationPacking packing = pack_translations(entries, kept);
    if (translations_fit(packing)) return;
    std::vector<Candidate> by_index[IndexCount];
    std::vector<Candidate> all;
    for (size_t e = 0; e < entries.size(); ++e) {
      if (!kept[e]) continue;
      Candidate candidate{entries[e].rank, entries[e].translation, entries[e].line};
      by_index[entries[e].index].push_back(candidate);
      all.push_back(candidate);
    }
    bool index_over = false;
    for (int index = 0; index < IndexCount; ++index) {
      if (packing.index_excess[index] == 0) continue;
      drop_covering(by_index[index], packing.index_excess[index],
                    {Drop::index_translations, static_cast<uint32_t>(index)}, lines);
      index_over = true;
    }
    // Each index dropped for its own containers also frees containers in all: pack again first.
    if (!index_over) drop_covering(all, packing.excess, {Drop::translations}, lines);
  }
}

}  // namespace dicfit
