// Reading a dictd database: the index of headwords with the places of their definitions, and
// the data file that holds the definitions.
#include "dicimport/dictd_reader.h"

#include <cinttypes>
#include <cstdint>

#include "dicimport/headword.h"
#include "dicimport/line_joining.h"
#include "dicimport/markup.h"
#include "dicimport/source_style.h"
#include "dicimport/text.h"

namespace dicimport {

// The longest index line: a headword no longer than a definition, and its two numbers.
static constexpr size_t MaxIndexLine = MaxDefinitionBytes + 64;
// The start of the index studied for the source's style.
static constexpr size_t IndexSampleBytes = 1 << 20;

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

// One line of the index: the headword (the fourth field, the headword as written, when the first
// is a folded form of it) and the place of its definition.
struct IndexEntry {
  std::string_view headword;
  uint64_t offset = 0;
  uint64_t length = 0;
};

static bool parse_index_line(std::string_view line, IndexEntry& entry) {
  std::string_view fields[5];
  size_t count = split_fields(line, fields);
  if ((count != 3 && count != 4) || !is_number(fields[1]) || !is_number(fields[2])) return false;
  entry.headword = count == 4 && !fields[3].empty() ? fields[3] : fields[0];
  entry.offset = number_value(fields[1]);
  entry.length = number_value(fields[2]);
  return true;
}

bool looks_like_dictd_index(std::string_view bytes) {
  IndexEntry entry;
  size_t position = 0;
  return parse_index_line(next_line(bytes, position), entry);
}

static bool is_metadata(std::string_view headword) {
  return headword.starts_with("00-database-") || headword.starts_with("00database");
}

static bool is_short_name(std::string_view headword) {
  return headword == "00-database-short" || headword == "00databaseshort";
}

static bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string read_dictd_description(const DictdSource& source, Import& import) {
  ByteStream stream;
  open_stream(stream, *source.index);
  LineStream lines;
  open_lines(lines, stream, MaxIndexLine, 0);
  std::string_view line;
  bool over_long;
  std::string definition, decoded, description;
  while (next_line(lines, line, over_long)) {
    IndexEntry entry;
    if (over_long || !parse_index_line(line, entry) || !is_short_name(entry.headword) ||
        entry.length > MaxDefinitionBytes || !read_data(*source.data, entry.offset, entry.length, definition)) {
      continue;
    }
    std::string_view text = as_utf8(import, definition, decoded, Place{source.index->name, lines.number, true},
                                    "the definition of", entry.headword);
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start != std::string_view::npos && is_metadata(text.substr(start))) {
      size_t end = text.find('\n', start);
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    description.clear();
    append_one_line(description, text, " ");
  }
  return description;
}

// Studies the definitions of the first index lines (those that can be read) for the style.
static void learn_style(const DictdSource& source, LineStream& lines, Import& import) {
  std::string_view ahead = peek_lines(lines);
  ahead = ahead.substr(0, ahead.rfind('\n', IndexSampleBytes) + 1);
  StyleSurvey survey;
  std::string definition;
  size_t position = 0;
  while (position < ahead.size() && survey.bytes < StyleSampleBytes) {
    IndexEntry entry;
    if (parse_index_line(next_line(ahead, position), entry) && !is_metadata(entry.headword) &&
        entry.length <= MaxDefinitionBytes && read_data(*source.data, entry.offset, entry.length, definition)) {
      survey_definition(survey, definition);
    }
  }
  settle_style(import, survey);
}

[[noreturn]] static void past_the_end(const DictdSource& source, const IndexEntry& entry, const Place& place) {
  fail_at(place,
          "the definition of \"%.*s\" (offset %" PRIu64 ", length %" PRIu64
          ") reaches past the end of %s, which holds %" PRIu64
          " bytes unpacked; the index does not belong to this data file or the data file is incomplete: give "
          "the index and data file of one dictionary",
          static_cast<int>(entry.headword.size()), entry.headword.data(), entry.offset, entry.length,
          source.data->file->name.c_str(), data_size(*source.data));
}

// Reading one entry: its definition unpacked, made UTF-8 and freed of its markup.
struct EntryText {
  std::string raw;
  std::string decoded;
  std::string plain;
  std::string headword;
};

// Adds the entry, taking its word from the definition's first line when that line begins with
// the headword (index headwords are often folded to small letters, or squashed): what follows the
// word on that line stays as the translation's start.
static void add_dictd_entry(Import& import, std::string_view headword, std::string_view definition,
                            const Place& place) {
  size_t start = 0;
  while (start < definition.size() && is_blank(definition[start])) ++start;
  std::string_view text = definition.substr(start);
  std::string_view line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  size_t lead = 0;
  while (lead < headword.size() && is_blank(headword[lead])) ++lead;
  std::string_view word = headword.substr(lead);
  while (!word.empty() && is_blank(word.back())) word.remove_suffix(1);
  size_t spelled = spelled_headword_length(line, word);
  if (spelled == 0) return add_entry(import, headword, text, place);
  add_entry(import, text.substr(0, spelled), text, place, spelled);
}

void read_dictd(const DictdSource& source, Import& import) {
  ByteStream stream;
  open_stream(stream, *source.index);
  LineStream lines;
  open_lines(lines, stream, MaxIndexLine, IndexSampleBytes);
  learn_style(source, lines, import);
  Place place{source.index->name, 0, true};
  EntryText text;
  std::string_view line;
  bool over_long;
  while (next_line(lines, line, over_long)) {
    place.number = lines.number;
    if (line.empty() && !over_long) continue;
    IndexEntry entry;
    if (over_long || !parse_index_line(line, entry)) {
      fail_at(place,
              "not an index line: a headword, an offset and a length separated by tabs were expected, the "
              "numbers in the digits A-Z a-z 0-9 + /; the index is damaged or not a dictd index: name the "
              "index of the dictionary");
    }
    entry.headword = as_utf8(import, entry.headword, text.headword, place, "the headword");
    if (is_metadata(entry.headword)) {
      count_metadata(import);
      continue;
    }
    if (entry.length > MaxDefinitionBytes) {
      skip_long_definition(import, entry.headword, entry.length, place);
      continue;
    }
    if (!read_data(*source.data, entry.offset, entry.length, text.raw)) past_the_end(source, entry, place);
    std::string_view definition = as_utf8(import, text.raw, text.decoded, place, "the definition of", entry.headword);
    if (import.style.html) {
      text.plain.clear();
      append_without_markup(text.plain, definition, Markup::html);
      definition = text.plain;
    }
    add_dictd_entry(import, entry.headword, definition, place);
  }
}

}  // namespace dicimport
