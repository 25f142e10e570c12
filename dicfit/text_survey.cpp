// What the text of a dictionary holds that the phone would lose or show otherwise, found in one
// pass over its lines: the characters stored as "?" by character and by script, the lines whose
// decomposed letters composing would store, the lines with letters of scripts the format does not
// store, and the letters of the file that a special character stands for.
#include "dicfit/text_survey.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/composed_text.h"
#include "common/latin_tables.h"
#include "common/utf8.h"
#include "dicfit/character_storage.h"

namespace dicfit {

// Tallies of one kind, found by key, each counting a line once.
template <typename Key, typename Tally, Key Tally::*key_field>
struct Tallies {
  std::vector<Tally>* tallies;
  std::unordered_map<Key, size_t> place;
  std::vector<size_t> last_line;

  // The place of the tally of `key`, and whether `line` is new to it.
  size_t at(Key key, size_t line, bool& new_line) {
    auto [it, added] = place.emplace(key, tallies->size());
    if (added) {
      tallies->emplace_back();
      tallies->back().*key_field = key;
      last_line.push_back(0);
    }
    new_line = last_line[it->second] != line;
    last_line[it->second] = line;
    return it->second;
  }
};

using ScriptTallies = Tallies<ScriptGroup, ScriptTally, &ScriptTally::group>;

static void count_script(ScriptTallies& scripts, ScriptGroup group, size_t line) {
  bool new_line = false;
  ScriptTally& tally = (*scripts.tallies)[scripts.at(group, line, new_line)];
  tally.characters += 1;
  if (new_line) tally.lines.push_back(line);
}

// Notes the special characters of the file: which letters are folded into which, and which are
// written as themselves.
static void note_special(TextSurvey& survey, uint32_t code_point) {
  if (code_point < 0xC0 || code_point > 0x17F) return;
  uint32_t folded = fold_latin(code_point);
  if (folded == code_point) {
    survey.written.insert(code_point);
  } else if (folded >= 0xC0) {
    std::vector<uint32_t>& letters = survey.folded_from[folded];
    if (std::find(letters.begin(), letters.end(), code_point) == letters.end()) letters.push_back(code_point);
  }
}

// What the survey needs to know of a character stored as "?", found once.
struct UnknownCharacter {
  ScriptGroup group;
  bool lost;  // a letter or mark of a script that the format does not store
};

static UnknownCharacter unknown_character(uint32_t code_point) {
  ScriptGroup group = script_group(code_point);
  return {group, is_letter_or_mark(code_point) && is_unstored_script(group)};
}

TextSurvey survey_text(const Options& options, const InputText& input, size_t first_line) {
  TextSurvey survey;
  if (!options.legacy && options.encoding != EncodingMode::utf8) return survey;
  CharacterStorage storage = character_storage(options);
  Tallies<uint32_t, CharacterTally, &CharacterTally::code_point> characters{&survey.characters, {}, {}};
  std::vector<UnknownCharacter> facts;  // of each character tallied, in their order
  ScriptTallies scripts{&survey.scripts, {}, {}};
  ScriptTallies lost{&survey.lost_letters, {}, {}};
  std::vector<size_t> in_line;  // the tallies of the characters stored as "?" in the line, in order
  std::string composed;
  std::string scratch;
  for (size_t line = first_line; line <= line_count(input); ++line) {
    std::string_view text = line_without_end(input, line);
    int64_t unknown = 0;
    bool may_compose = false;
    in_line.clear();
    for (size_t i = 0, next = 0; i < text.size(); i = next) {
      if (i + 8 <= text.size() && ascii_block(text.data() + i)) {
        next = i + 8;
        continue;
      }
      int32_t code_point = next_code_point(text, i, next);
      if (code_point < 0) {
        survey.invalid_bytes += 1;
        unknown += 1;
        continue;
      }
      auto c = static_cast<uint32_t>(code_point);
      if (c < 0x80) continue;
      note_special(survey, c);
      const StoredCharacter& stored = stored_character(storage, c);
      if (!stored.unknown) continue;
      unknown += 1;
      bool new_line = false;
      size_t place = characters.at(c, line, new_line);
      if (place == facts.size()) facts.push_back(unknown_character(c));
      CharacterTally& tally = survey.characters[place];
      tally.count += 1;
      if (new_line) tally.lines += 1;
      if (tally.first_line == 0) tally.first_line = line;
      count_script(scripts, facts[place].group, line);
      may_compose = may_compose || stored.composes;
      in_line.push_back(place);
    }
    if (unknown == 0) continue;
    survey.unknown += unknown;
    survey.unknown_lines.push_back(line);

    // The letters the phone would lose are those left after composing.
    bool lost_any = false;
    composed.assign(text);
    if (may_compose && compose_nfc(composed, scratch) == nullptr && composed != text &&
        unknown_characters(storage, composed) < unknown) {
      survey.composable_lines.push_back(line);
      for (size_t i = 0, next = 0; i < composed.size(); i = next) {
        int32_t code_point = next_code_point(composed, i, next);
        if (code_point < 0x80 || !stored_character(storage, static_cast<uint32_t>(code_point)).unknown) continue;
        UnknownCharacter fact = unknown_character(static_cast<uint32_t>(code_point));
        if (fact.lost) count_script(lost, fact.group, line);
        lost_any = lost_any || fact.lost;
      }
    } else {
      for (size_t place : in_line) {
        if (facts[place].lost) count_script(lost, facts[place].group, line);
        lost_any = lost_any || facts[place].lost;
      }
    }
    if (lost_any) survey.lost_letter_lines.push_back(line);
  }
  return survey;
}

}  // namespace dicfit
