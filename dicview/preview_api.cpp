// The preview's answers to its /api/ requests, in JSON, from the dictionary read once at start.
#include "dicview/preview_api.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/chunk_format.h"
#include "common/key_sequence.h"
#include "common/layout_choices.h"
#include "dicview/about.h"
#include "dicview/chunk_reader.h"
#include "dicview/find.h"
#include "dicview/legacy_reader.h"
#include "dicview/word_keys.h"

namespace dicview {

using Json = nlohmann::json;

// The dictionary served, and the answers made once.
struct Preview {
  // Chooses the reader for everything the endpoints do: true reads g_chunks (the convert
  // directory), false reads g_legacy (the dicpack dictionary); info and help hold their finished
  // JSON so that those requests build nothing.
  bool chunks = true;
  ApiAnswer info;
  ApiAnswer help;
};

// Reset and filled by prepare_preview, then only read by the endpoints, so prepare_preview has to
// run before api_answer serves info or help.
static Preview g_preview;

// JSON text; a text that is not UTF-8 (a description typed in another encoding) shows U+FFFD.
static std::string json_text(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

static ApiAnswer json_answer(const Json& value) { return {200, json_text(value)}; }

ApiAnswer api_error(int status, const std::string& message) { return {status, json_text(Json{{"error", message}})}; }

// The byte-to-character table of the dictionary being served, picked by the same flag; both the
// keypad and the find answers decode through it.
static const TextMapping& text_mapping() { return g_preview.chunks ? g_chunks.text : g_legacy.text; }


// Where a character stands on a key's label: Latin letters, Cyrillic letters, other letters
// (the special characters), digits.
static int label_rank(uint32_t shown) {
  // Digits are tested first because they also lie below 0x80: '5' gives 3, 'a' gives 0, U+0436
  // gives 1 and U+00E9 gives 2.
  if (shown >= '0' && shown <= '9') return 3;
  if (shown < 0x80) return 0;
  if (shown >= 0x400 && shown <= 0x4FF) return 1;
  return 2;
}

// The characters of each key 2 to 9 as the keypad shows them (small letters, then digits), and
// every character that has a key, capitals included, with its key for typing on the keyboard.
static void add_keypad(Json& info) {
  const LayoutTable& keys = g_preview.chunks ? g_chunks.header.keys : g_legacy.header.keys;
  const TextMapping& text = text_mapping();
  // Indexed by key digit; only 2 to 9 are ever filled.
  std::string labels[10];
  Json typed = Json::object();
  // Four passes, one per rank, so each label lists Latin, then Cyrillic, then other letters, then
  // digits, whatever byte order the layout uses; for `typed`, the first byte met that shows a
  // character keeps its key.
  for (int rank = 0; rank < 4; ++rank) {
    for (int b = 1; b < 256; ++b) {
      // Byte 0 is never looked at, since the loop starts at 1.
      uint8_t key = keys[b];
      uint32_t shown = text.code_points[b];
      if (key < 2 || key > 9 || shown == ReplacementCharacter || label_rank(shown) != rank) continue;
      std::string character;
      append_code_point(character, shown);
      if (!typed.contains(character)) typed[character] = std::to_string(key);
      // Capitals are A to Z, Cyrillic U+0410 to U+042F and Latin-1 U+00C0 to U+00DE without
      // U+00D7; they still go into `typed` but stay off the labels, and the find check keeps a
      // character that two bytes share from showing twice.
      bool capital = (shown >= 'A' && shown <= 'Z') || (shown >= 0x410 && shown <= 0x42F) ||
                     (shown >= 0xC0 && shown <= 0xDE && shown != 0xD7);
      if (!capital && labels[key].find(character) == std::string::npos) labels[key] += character;
    }
  }
  Json keypad = Json::object();
  // Every key from 2 to 9 is present, with an empty string when no character maps to it.
  for (int key = 2; key <= 9; ++key) keypad[std::to_string(key)] = labels[key];
  info["keypad"] = keypad;
  info["typed"] = typed;
}

static Json header_json(const std::vector<HeaderField>& fields) {
  Json header = Json::array();
  for (const HeaderField& field : fields) header.push_back({{"label", field.label}, {"value", field.value}});
  return header;
}

static Json specials_json(const std::vector<SpecialCode>& codes) {
  Json specials = Json::array();
  for (const SpecialCode& code : codes) {
    std::string shown;
    append_code_point(shown, code.shown);
    char code_point[16];
    // At least four hex digits: 0x416 gives "U+0416"; 16 bytes leave room for any 32-bit value.
    std::snprintf(code_point, sizeof code_point, "U+%04X", code.shown);
    specials.push_back({{"code", code.code}, {"character", shown}, {"code_point", code_point}, {"key", code.key}});
  }
  return specials;
}

static Json layout_json(const NamedLayout* layout, uint8_t id) {
  // An unknown layout id still shows its number, with null code and name.
  if (layout == nullptr) return {{"id", id}, {"code", nullptr}, {"name", nullptr}};
  return {{"id", id}, {"code", layout->code}, {"name", layout->name}};
}

static Json chunks_info(const std::string& files) {
  const IndexHeader& header = g_chunks.header;
  Json substitutions = Json::array();
  std::vector<std::string> texts = substitution_texts();
  for (size_t i = 0; i < texts.size(); ++i) {
    // The i-th substitution text has the code FirstSubstitutionCode + i, the order
    // substitution_texts returns.
    substitutions.push_back({{"code", FirstSubstitutionCode + i}, {"text", texts[i]}});
  }
  Json translations = Json::array();
  for (size_t k = 0; k < g_chunks.translations.size(); ++k) {
    // Container k is stored as chunk FirstTranslationChunkNumber + k.
    translations.push_back(
        {{"number", k}, {"chunk", FirstTranslationChunkNumber + k}, {"bytes", g_chunks.translations[k].bytes.size()}});
  }
  Json containers = Json::array();
  for (int index = 0; index < IndexCount; ++index) {
    ContainerFill fill = container_fill(index);
    // The two key digits joined, so keys 4 and 3 give "43".
    std::string keys = std::to_string(index_first_key(index)) + std::to_string(index_second_key(index));
    // An index without words has a fill of naughts.
    containers.push_back({{"keys", keys}, {"words", fill.words}, {"chunks", fill.chunks}, {"bytes", fill.bytes}});
  }
  return {
      {"format", "convert"},
      {"files", files},
      {"title", description_chunks()},
      {"layout", layout_json(chunk_layout(header.layout_id), header.layout_id)},
      {"header", header_json(header_fields_chunks())},
      {"special_characters", specials_json(special_codes_chunks())},
      {"substitutions", substitutions},
      {"translation_containers", translations},
      {"word_containers", {{"limit", MaxContainerSize}, {"containers", containers}}},
  };
}

static Json legacy_info(const std::string& files) {
  const LegacyHeader& header = g_legacy.header;
  Json levels = Json::array();
  // One entry per key level, 1 through KeyLevelCount, each counting its prefixes and chunks.
  for (int level = 1; level <= KeyLevelCount; ++level) {
    KeyLevelChunks count = key_level_chunks(level);
    levels.push_back({{"keys", level}, {"prefixes", count.prefixes}, {"chunks", count.chunks}});
  }
  return {
      {"format", "dicpack"},
      {"files", files},
      {"title", header.direction},
      {"layout", layout_json(legacy_layout(header.layout_id), header.layout_id)},
      {"header", header_json(header_fields_legacy())},
      {"special_characters", specials_json(special_codes_legacy())},
      {"key_levels", levels},
  };
}

void prepare_preview(bool chunks, const std::string& files) {
  // Clearing first keeps nothing of an earlier call; the flag must be set before add_keypad and
  // text_mapping read it.
  g_preview = {};
  g_preview.chunks = chunks;
  Json info = chunks ? chunks_info(files) : legacy_info(files);
  add_keypad(info);
  g_preview.info = json_answer(info);
  HelpText help = chunks ? help_text_chunks() : help_text_legacy();
  g_preview.help = json_answer({{"text", help.text}, {"stored_bytes", help.stored_bytes}});
}

// The parameters a request gives, each at most once and each one of `taken`; fills `message`
// with what is wrong otherwise.
static bool parameters_taken(const QueryParameters& parameters, const std::vector<std::string>& taken,
                             const char* endpoint, std::string& message) {
  // upper_bound jumps past every copy of a name, so each name is checked once, in the multimap's
  // sorted order; an unknown name is reported before a repeated one.
  for (auto it = parameters.begin(); it != parameters.end(); it = parameters.upper_bound(it->first)) {
    bool known = false;
    for (const std::string& name : taken) known = known || name == it->first;
    if (!known) {
      std::string names;
      for (size_t i = 0; i < taken.size(); ++i)
        names += (i == 0 ? "" : i + 1 == taken.size() ? " and " : ", ") + taken[i];
      message = "unknown parameter \"" + it->first + "\": " + endpoint +
                (taken.empty() ? " takes no parameter" : " takes " + names);
      return false;
    }
    if (parameters.count(it->first) > 1) {
      message = "parameter \"" + it->first + "\" is given more than once";
      return false;
    }
  }
  return true;
}

static const std::string* parameter(const QueryParameters& parameters, const char* name) {
  auto it = parameters.find(name);
  return it == parameters.end() ? nullptr : &it->second;
}

// A count given as 1 to 9 decimal digits, from `least` to `most`.
static bool count_parameter(const std::string& text, size_t least, size_t most, size_t& value) {
  // At most nine digits keeps the value below 10^9, so the sum cannot overflow; leading zeros are
  // accepted, "007" giving 7.
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<size_t>(c - '0');
  }
  return value >= least && value <= most;
}

static ApiAnswer answer_find(const QueryParameters& parameters) {
  std::string message;
  if (!parameters_taken(parameters, {"keys", "offset", "limit"}, "/api/find", message)) {
    return api_error(400, message);
  }
  const std::string* keys_text = parameter(parameters, "keys");
  if (keys_text == nullptr) return api_error(400, "keys is missing: give the typed keys as digits, as in keys=43556");
  TypedKeys typed;
  if (!keys_from_digits(*keys_text, typed)) {
    return api_error(
        400, "keys must be 1 to " + std::to_string(MaxTypedKeys) + " digits from 2 to 9, not \"" + *keys_text + "\"");
  }
  // Without parameters a request gets the first DefaultFindLimit entries.
  size_t offset = 0, limit = DefaultFindLimit;
  const std::string* offset_text = parameter(parameters, "offset");
  if (offset_text != nullptr && !count_parameter(*offset_text, 0, 999999999, offset)) {
    return api_error(400, "offset must be a number of entries from 0, not \"" + *offset_text + "\"");
  }
  const std::string* limit_text = parameter(parameters, "limit");
  if (limit_text != nullptr && !count_parameter(*limit_text, 1, MaxFindLimit, limit)) {
    return api_error(
        400, "limit must be a number from 1 to " + std::to_string(MaxFindLimit) + ", not \"" + *limit_text + "\"");
  }
  Json entries = Json::array();
  size_t total = 0;
  // Every entry is counted but only the window from offset on is kept: offset 50 and limit 50 keep
  // entries 50 to 99 while total counts them all; comparing total - offset avoids the overflow
  // offset + limit could reach.
  auto visit = [&](const FoundEntry& entry) {
    if (total >= offset && total - offset < limit) {
      entries.push_back({{"word", utf8_text(entry.word, entry.word_length, text_mapping())},
                         {"translation", utf8_text(entry.translation, entry.translation_length, text_mapping())}});
    }
    total += 1;
  };
  // The finder matching the served format visits the entries; paging happens only inside the
  // visitor.
  if (g_preview.chunks) {
    find_entries_chunks(typed, visit);
  } else {
    find_entries_legacy(typed, visit);
  }
  return json_answer(
      {{"keys", *keys_text}, {"total", total}, {"offset", offset}, {"limit", limit}, {"entries", entries}});
}

static ApiAnswer answer_keys(const QueryParameters& parameters) {
  std::string message;
  if (!parameters_taken(parameters, {"word"}, "/api/keys", message)) return api_error(400, message);
  const std::string* word = parameter(parameters, "word");
  if (word == nullptr) return api_error(400, "word is missing: give a word, as in word=hello");
  TypedKeys keys;
  // Failure covers empty, too long or non-UTF-8 text alike, so one message names all three.
  if (!word_keys(*word, g_preview.chunks, keys)) {
    return api_error(400, "word must be UTF-8 text of 1 to " + std::to_string(MaxTypedWordBytes) + " bytes");
  }
  return json_answer({{"word", *word}, {"keys", key_digits(keys.keys, keys.count)}});
}

// An answer made once, for an endpoint that takes no parameter.
static ApiAnswer fixed_answer(const QueryParameters& parameters, const char* endpoint, const ApiAnswer& answer) {
  std::string message;
  // With an empty list any parameter at all is unknown, giving "takes no parameter".
  if (!parameters_taken(parameters, {}, endpoint, message)) return api_error(400, message);
  return answer;
}

static ApiAnswer answer_info(const QueryParameters& parameters) {
  return fixed_answer(parameters, "/api/info", g_preview.info);
}

static ApiAnswer answer_help(const QueryParameters& parameters) {
  return fixed_answer(parameters, "/api/help", g_preview.help);
}

struct Endpoint {
  const char* path;
  ApiAnswer (*answer)(const QueryParameters& parameters);
};

// The paths api_answer matches exactly, query string excluded; adding an endpoint needs only a row
// here.
static const Endpoint Endpoints[] = {
    {"/api/find", answer_find},
    {"/api/info", answer_info},
    {"/api/help", answer_help},
    {"/api/keys", answer_keys},
};

// A linear search over the four paths; on false `answer` is left as the caller gave it, and the
// caller builds the 404.
bool api_answer(const std::string& path, const QueryParameters& parameters, ApiAnswer& answer) {
  for (const Endpoint& endpoint : Endpoints) {
    if (path == endpoint.path) {
      answer = endpoint.answer(parameters);
      return true;
    }
  }
  return false;
}

}  // namespace dicview
