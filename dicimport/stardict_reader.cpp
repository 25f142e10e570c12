// Reading a StarDict dictionary: the .ifo description, the .idx word list, the .dict data
// records and the optional .syn synonym list.
#include "dicimport/stardict_reader.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <vector>

#include "dicimport/line_joining.h"
#include "dicimport/markup.h"
#include "dicimport/text.h"

namespace dicimport {

static constexpr std::string_view IfoFirstLine = "StarDict's dict ifo file";

// A UTF-8 byte order mark is skipped first. The fixed line must then be followed by a line end or
// by the end of `bytes`, so a first line that only begins with that text does not match.
bool looks_like_stardict_ifo(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return bytes.starts_with(IfoFirstLine) && (bytes.size() == IfoFirstLine.size() ||
                                             bytes[IfoFirstLine.size()] == '\n' || bytes[IfoFirstLine.size()] == '\r');
}

// Parses the whole of `value` as an unsigned decimal number: "1200" gives 1200, but "12a" stops at
// 'a' and fails. A sign, a leading blank or a number past 64 bits also fails. `key` serves only
// the message.
static uint64_t ifo_number(std::string_view value, const Place& place, std::string_view key) {
  uint64_t number = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size()) {
    fail_at(place, "%.*s=%.*s is not a number; correct the line in the .ifo file", static_cast<int>(key.size()),
            key.data(), static_cast<int>(value.size()), value.data());
  }
  return number;
}

IfoFields read_stardict_ifo(const StardictSource& source, Import& import) {
  IfoFields fields;
  Place place{source.ifo_name, 0, true};
  std::string_view ifo = source.ifo;
  std::string decoded;
  size_t position = 0;
  while (position < ifo.size()) {
    std::string_view line = next_line(ifo, position);
    ++place.number;
    size_t equals = line.find('=');
    if (place.number == 1 || equals == std::string_view::npos) continue;
    std::string_view key = line.substr(0, equals);
    std::string_view value = line.substr(equals + 1);
    if (key == "bookname") {
      // `decoded` is the scratch that `value` may come to view when its bytes are not valid UTF-8.
      value = as_utf8(import, value, decoded, place, "the value of bookname");
      import.description.clear();
      append_one_line(import.description, value, " ");
    } else if (key == "wordcount") {
      fields.word_count = ifo_number(value, place, key);
      fields.has_word_count = true;
    } else if (key == "idxfilesize") {
      fields.idx_size = ifo_number(value, place, key);
      fields.has_idx_size = true;
    } else if (key == "synwordcount") {
      fields.syn_count = ifo_number(value, place, key);
      fields.has_syn_count = true;
    } else if (key == "idxoffsetbits") {
      uint64_t bits = ifo_number(value, place, key);
      // read_idx knows only the 8-byte and 12-byte number blocks that these two widths give.
      if (bits != 32 && bits != 64) {
        fail_at(place, "idxoffsetbits=%" PRIu64 ": only 32 and 64 are possible; correct the line in the .ifo file",
                bits);
      }
      fields.offset_bits = static_cast<int>(bits);
    } else if (key == "sametypesequence") {
      // Copied into the string, because `value` views the .ifo bytes.
      fields.type_sequence = value;
    }
  }
  // wordcount is required, because read_idx checks its entry count against it.
  if (!fields.has_word_count) {
    fail(
        "%s: the line wordcount=... is missing; the .ifo file is incomplete: add the number of words of the "
        ".idx file",
        source.ifo_name.c_str());
  }
  // idxfilesize is optional. When given, it must equal the unpacked .idx size, not the size of the
  // file on disk.
  if (fields.has_idx_size && fields.idx_size != source.idx.size()) {
    fail("%s: idxfilesize=%" PRIu64
         " but %s holds %zu bytes unpacked; the files are not of one dictionary or "
         "one of them is damaged: give the files of one dictionary",
         source.ifo_name.c_str(), fields.idx_size, source.idx_name.c_str(), source.idx.size());
  }
  return fields;
}

// The bytes are read as unsigned so that bytes of 0x80 and above are not sign-extended. For
// example, 00 00 01 02 gives 258.
static uint32_t big_endian_32(const char* bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

// `word` views the .idx bytes of the source, so an entry is valid only while those bytes are.
struct IdxEntry {
  std::string_view word;
  uint64_t offset;
  uint64_t size;
};

// The entries of the .idx file.
static std::vector<IdxEntry> read_idx(const StardictSource& source, const IfoFields& fields) {
  std::vector<IdxEntry> entries;
  // No entry is shorter than 9 bytes (an empty word's zero byte and 8 bytes of numbers). A 90-byte
  // .idx therefore reserves at most 11 entries, however large wordcount claims to be.
  entries.reserve(static_cast<size_t>(std::min<uint64_t>(fields.word_count, source.idx.size() / 9 + 1)));
  std::string_view idx = source.idx;
  // Each word is followed by its offset (4 or 8 bytes) and a 4-byte size.
  size_t number_size = fields.offset_bits == 64 ? 12 : 8;
  Place place{source.idx_name, 0, false};
  size_t position = 0;
  while (position < idx.size()) {
    ++place.number;
    size_t nul = idx.find('\0', position);
    // The word must end in a zero byte that has a whole number block after it. `nul` is below
    // `idx.size()`, so the subtraction cannot wrap.
    if (nul == std::string_view::npos || idx.size() - (nul + 1) < number_size) {
      fail_at(place,
              "the file ends inside the entry (at byte %zu); the .idx file is incomplete: copy or download the "
              "dictionary again",
              idx.size());
    }
    IdxEntry entry;
    entry.word = idx.substr(position, nul - position);
    const char* numbers = idx.data() + nul + 1;
    if (fields.offset_bits == 64) {
      // A 64-bit offset is built from two big-endian halves. The size stays 32 bits in both
      // widths.
      entry.offset = (uint64_t{big_endian_32(numbers)} << 32) | big_endian_32(numbers + 4);
      entry.size = big_endian_32(numbers + 8);
    } else {
      entry.offset = big_endian_32(numbers);
      entry.size = big_endian_32(numbers + 4);
    }
    entries.push_back(entry);
    position = nul + 1 + number_size;
  }
  // The count is checked only after the whole file is read, so a short final entry fails first
  // with its own message.
  if (entries.size() != fields.word_count) {
    fail("%s: wordcount=%" PRIu64
         " but %s holds %zu entries; the files are not of one dictionary or one of "
         "them is damaged: give the files of one dictionary",
         source.ifo_name.c_str(), fields.word_count, source.idx_name.c_str(), entries.size());
  }
  return entries;
}

// Type bytes in lower case mark text that ends at a zero byte. Capitals mark data that a 4-byte
// big-endian length precedes.
static bool is_small_letter(char type) { return type >= 'a' && type <= 'z'; }
static bool is_capital_letter(char type) { return type >= 'A' && type <= 'Z'; }

// Reading one word's record: the record as stored, a field made UTF-8, and the definition.
struct RecordText {
  // `raw` holds the record's bytes from the .dict, `decoded` is the scratch for as_utf8, and
  // `definition` is the text built from the fields. All three are reused from word to word.
  std::string raw;
  std::string decoded;
  std::string definition;
};

// Appends the text of one field of the record of `word` to the definition, on a line of its own;
// fields of other types (pictures, sound, resources, text in another encoding) add nothing.
static void append_field(Import& import, RecordText& text, char type, std::string_view field, std::string_view word,
                         const Place& place) {
  // The markup default matters only for 'h'. The types m, t, y and k are kept as they are, and any
  // other type returns before anything, even a line end, is added.
  Markup markup = Markup::html;
  bool plain = false;
  switch (type) {
    case 'm':
    case 't':
    case 'y':
    case 'k':
      plain = true;
      break;
    case 'h':
      markup = Markup::html;
      break;
    case 'g':
      markup = Markup::pango;
      break;
    case 'x':
      markup = Markup::xdxf;
      break;
    default:
      return;
  }
  field = as_utf8(import, field, text.decoded, place, "the definition of", word);
  // A line end goes only between fields that add text, so the first such field starts the
  // definition.
  if (!text.definition.empty()) text.definition.push_back('\n');
  if (plain) {
    text.definition.append(field);
  } else {
    append_without_markup(text.definition, field, markup);
  }
}

// Field numbers in messages count from 1.
[[noreturn]] static void record_ends(const Place& place, size_t field) {
  fail_at(place,
          "the data record ends inside its field %zu; the .dict file is damaged or not of this dictionary: give "
          "the files of one dictionary",
          field);
}

// The fields of one data record, typed once by sametypesequence (the last field reaching to the
// record's end) or each by its own type byte.
static void read_fields(Import& import, RecordText& text, const std::string& types, std::string_view word,
                        const Place& place) {
  std::string_view record = text.raw;
  // Cleared here, so each call leaves only the fields of this one record.
  text.definition.clear();
  size_t position = 0;
  size_t field_number = 0;
  for (;;) {
    char type;
    bool last;
    // Without sametypesequence, each field begins with its own type byte, and the record ends when
    // no byte is left. No field is "last", so even the final field ends at its terminator or its
    // length.
    if (types.empty()) {
      if (position >= record.size()) return;
      type = record[position++];
      last = false;
    } else {
      // With sametypesequence, the types come from the sequence in order, and its last field takes
      // the rest of the record without a terminator or length.
      if (field_number == types.size()) return;
      type = types[field_number];
      last = field_number + 1 == types.size();
    }
    ++field_number;
    std::string_view rest = record.substr(position);
    std::string_view field;
    if (last) {
      field = rest;
    } else if (is_small_letter(type)) {
      size_t nul = rest.find('\0');
      if (nul == std::string_view::npos) {
        // A text field missing its zero byte is a fault only when the sequence types the fields.
        // Otherwise the record's end closes it.
        if (!types.empty()) record_ends(place, field_number);
        nul = rest.size();  // the record's end closes its last field too
      }
      field = rest.substr(0, nul);
      // The step is capped at the record's end. For a rest of "abc" with no zero byte, `nul` is 3
      // and the position moves 3 bytes, not 4.
      position += std::min(nul + 1, rest.size());
    } else if (is_capital_letter(type)) {
      // The length is compared with `rest.size() - 4` only after 4 bytes are known to exist, so
      // the test cannot wrap. For example, 10 bytes of rest with a length of 7 fail, because 7 >
      // 6.
      if (rest.size() < 4 || big_endian_32(rest.data()) > rest.size() - 4) record_ends(place, field_number);
      field = rest.substr(4, big_endian_32(rest.data()));
      position += 4 + field.size();
    } else {
      fail_at(place,
              "field %zu of the data record has the type byte 0x%02X, which is no field type; the .dict file is "
              "damaged or not of this dictionary: give the files of one dictionary",
              field_number, static_cast<unsigned>(static_cast<unsigned char>(type)));
    }
    append_field(import, text, type, field, word, place);
    if (last) return;
  }
}

// Reads the record of `word` (at `place` of the .idx; `spelled` its word as valid UTF-8) into
// `text.definition`.
static void read_record(const StardictSource& source, const IfoFields& fields, const IdxEntry& word,
                        std::string_view spelled, const Place& place, RecordText& text, Import& import) {
  // The record is read by its .idx offset and size. `spelled` serves only the message.
  if (!read_data(*source.dict, word.offset, word.size, text.raw)) {
    fail_at(place,
            "the record of \"%.*s\" (offset %" PRIu64 ", size %" PRIu64
            ") reaches past the end of %s, which holds %" PRIu64
            " bytes unpacked; the files are not of one dictionary or one is incomplete: give the files of one "
            "dictionary",
            static_cast<int>(spelled.size()), spelled.data(), word.offset, word.size, source.dict->file->name.c_str(),
            data_size(*source.dict));
  }
  read_fields(import, text, fields.type_sequence, spelled, place);
}

// Each .syn entry is a synonym ending in a zero byte, followed by the 4-byte big-endian number of
// a .idx word. Each synonym becomes an entry of its own, with that word's record read from the
// .dict again.
static void read_synonyms(const StardictSource& source, const IfoFields& fields, const std::vector<IdxEntry>& words,
                          Import& import) {
  RecordText text;
  std::string decoded;
  std::string_view syn = source.syn;
  Place place{source.syn_name, 0, false};
  size_t position = 0;
  while (position < syn.size()) {
    ++place.number;
    size_t nul = syn.find('\0', position);
    // The 4-byte word number must follow the zero byte in full.
    if (nul == std::string_view::npos || syn.size() - (nul + 1) < 4) {
      fail_at(place,
              "the file ends inside the entry (at byte %zu); the .syn file is incomplete: copy or download "
              "the dictionary again",
              syn.size());
    }
    std::string_view synonym = syn.substr(position, nul - position);
    uint32_t word_number = big_endian_32(syn.data() + nul + 1);
    // Moves past the zero byte and the 4-byte number.
    position = nul + 5;
    synonym = as_utf8(import, synonym, decoded, place, "the synonym");
    // Word numbers count from 0 in the order of the .idx.
    if (word_number >= words.size()) {
      fail_at(place,
              "the synonym \"%.*s\" refers to word %u, but %s holds %zu words; the files are not of one "
              "dictionary: give the files of one dictionary",
              static_cast<int>(synonym.size()), synonym.data(), word_number, source.idx_name.c_str(), words.size());
    }
    const IdxEntry& word = words[word_number];
    // Counted before the length check, so skipped synonyms are counted too.
    ++import.synonyms;
    if (word.size > MaxDefinitionBytes) {
      skip_long_definition(import, synonym, word.size, place);
      continue;
    }
    // The record's place is the word's own .idx entry, numbered from 1, so data faults name that
    // entry. add_entry still gets the .syn place.
    read_record(source, fields, word, synonym, Place{source.idx_name, word_number + 1ull, false}, text, import);
    add_entry(import, synonym, text.definition, place);
  }
  // `place.number` has counted every entry read, and is checked only when synwordcount was given.
  if (fields.has_syn_count && place.number != fields.syn_count) {
    fail("%s: synwordcount=%" PRIu64 " but %s holds %" PRIu64
         " entries; the files are not of one dictionary or "
         "one of them is damaged: give the files of one dictionary",
         source.ifo_name.c_str(), fields.syn_count, source.syn_name.c_str(), place.number);
  }
}

// The whole .idx is read first, so its count is checked before any record, and synonyms can refer
// to words by their number.
void read_stardict(const StardictSource& source, const IfoFields& fields, Import& import) {
  std::vector<IdxEntry> words = read_idx(source, fields);
  RecordText text;
  std::string decoded;
  Place place{source.idx_name, 0, false};
  for (const IdxEntry& word : words) {
    ++place.number;
    // `spelled` may view `decoded`, which the next word overwrites, so it is used only within this
    // pass of the loop.
    std::string_view spelled = as_utf8(import, word.word, decoded, place, "the word");
    // The size from the .idx decides the skip, so no oversized record is read from the .dict.
    if (word.size > MaxDefinitionBytes) {
      skip_long_definition(import, spelled, word.size, place);
      continue;
    }
    read_record(source, fields, word, spelled, place, text, import);
    add_entry(import, spelled, text.definition, place);
  }
  // Synonyms are read only after every word, and only with the option set and a .syn present.
  if (import.options.synonyms && source.has_syn) read_synonyms(source, fields, words, import);
}

}  // namespace dicimport
