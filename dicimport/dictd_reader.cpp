// Reading a dictd database: the index of headwords with the places of their definitions, and
// the data file that holds the definitions.
#include "dicimport/dictd_reader.h"

#include <cinttypes>
#include <cstdint>

#include "dicimport/text.h"

namespace dicimport {

// The value of one digit of the index's numbers (A-Z a-z 0-9 + /), or -1.
static int digit_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

static bool is_number(std::string_view field) {
  if (field.empty() || field.size() > 10) return false;
  for (char c : field) {
    if (digit_value(c) < 0) return false;
  }
  return true;
}

static uint64_t number_value(std::string_view field) {
  uint64_t value = 0;
  for (char c : field) value = value * 64 + static_cast<uint64_t>(digit_value(c));
  return value;
}

// The tab-separated fields of an index line; returns their count (up to 5: more is too many).
static size_t split_fields(std::string_view line, std::string_view (&fields)[5]) {
  size_t count = 0;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    if (count == 4) {
      fields[count++] = line.substr(start);
      return tab == std::string_view::npos ? count : count + 1;
    }
    fields[count++] = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    if (tab == std::string_view::npos) return count;
    start = tab + 1;
  }
}

static std::string_view first_line(std::string_view bytes) {
  std::string_view line = bytes.substr(0, bytes.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool looks_like_dictd_index(std::string_view bytes) {
  std::string_view fields[5];
  size_t count = split_fields(first_line(bytes), fields);
  return (count == 3 || count == 4) && is_number(fields[1]) && is_number(fields[2]);
}

static bool is_metadata(std::string_view headword) {
  return headword.starts_with("00-database-") || headword.starts_with("00database");
}

static bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The short name in the definition of 00-database-short, without the first line that repeats
// the headword.
static void take_description(Import& import, std::string_view definition) {
  size_t start = definition.find_first_not_of(" \t\r\n");
  if (start != std::string_view::npos && is_metadata(definition.substr(start))) {
    size_t end = definition.find('\n', start);
    definition = end == std::string_view::npos ? std::string_view() : definition.substr(end + 1);
  }
  import.description.clear();
  append_one_line(import.description, definition, " ");
}

// Adds the entry, taking its word from the definition's first line when that line begins with
// the headword (index headwords are often folded to small letters): what follows the word on
// that line stays as the translation's start.
static void add_dictd_entry(Import& import, std::string_view headword, std::string_view definition,
                            const Place& place) {
  size_t start = 0;
  while (start < definition.size() && is_blank(definition[start])) ++start;
  std::string_view from_start = definition.substr(start);
  std::string_view line = from_start.substr(0, from_start.find('\n'));
  size_t lead = 0;
  while (lead < headword.size() && is_blank(headword[lead])) ++lead;
  std::string_view word = headword.substr(lead);
  while (!word.empty() && is_blank(word.back())) word.remove_suffix(1);
  size_t spelled = word.empty() ? 0 : headword_prefix_length(line, word);
  if (spelled == 0) return add_entry(import, headword, definition, place);
  add_entry(import, from_start.substr(0, spelled), from_start.substr(spelled), place);
}

void read_dictd(const DictdSource& source, Import& import) {
  std::string_view index = source.index;
  Place place{source.index_name, 0, true};
  size_t position = 0;
  while (position < index.size()) {
    std::string_view line = next_line(index, position);
    ++place.number;
    if (line.empty()) continue;

    std::string_view fields[5];
    size_t count = split_fields(line, fields);
    if ((count != 3 && count != 4) || !is_number(fields[1]) || !is_number(fields[2])) {
      fail_at(place,
              "not an index line: a headword, an offset and a length separated by tabs were expected, the "
              "numbers in the digits A-Z a-z 0-9 + /; the index is damaged or not a dictd index: name the "
              "index of the dictionary");
    }
    std::string_view headword = count == 4 && !fields[3].empty() ? fields[3] : fields[0];
    require_utf8(headword, place, "headword");
    uint64_t offset = number_value(fields[1]);
    uint64_t length = number_value(fields[2]);
    if (offset > source.data.size() || length > source.data.size() - offset) {
      fail_at(place,
              "the definition of \"%.*s\" (offset %" PRIu64 ", length %" PRIu64
              ") reaches past the end of %s, "
              "which holds %zu bytes unpacked; the index does not belong to this data file or the data file is "
              "incomplete: give the index and data file of one dictionary",
              static_cast<int>(headword.size()), headword.data(), offset, length, source.data_name.c_str(),
              source.data.size());
    }
    std::string_view definition = source.data.substr(offset, length);
    require_utf8(definition, place, "definition");
    if (is_metadata(headword)) {
      count_metadata(import);
      if (headword == "00-database-short" || headword == "00databaseshort") take_description(import, definition);
      continue;
    }
    add_dictd_entry(import, headword, definition, place);
  }
}

}  // namespace dicimport
