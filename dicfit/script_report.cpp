// The report's pieces on text that the phone would lose, shared by both plans: the characters
// stored as "?" by script and by character, the words without keys by script, the problems of
// decomposed letters and of letters in other scripts, and the letters of the file that a special
// character stands for.
#include "dicfit/script_report.h"

#include <algorithm>
#include <string_view>

#include "dicfit/character_storage.h"
#include "dicfit/folding.h"
#include "dicfit/layout_hint.h"
#include "dicfit/report_text.h"
#include "dicfit/unicode_names.h"

namespace dicfit {

// Characters named one by one before the rest are only counted.
static constexpr size_t ListedCharacters = 20;

// One remedy text serves three places (the "?" section, keyless words of scripts with a Latin
// spelling, and lost letters), so each names the same option in the same words.
static const char TransliterateRemedy[] =
    "dicfit -o FILE --transliterate spells them in letters the format stores (other scripts in Latin letters, "
    "Cyrillic letters outside Russian in Russian ones)";

// ", first in line 6: word"
static std::string first_in(const InputText& input, size_t line) {
  return line == 0 ? "" : ", first in " + line_example(line, line_without_end(input, line));
}

void report_unknown_characters(const TextSurvey& survey, const InputText& input) {
  // With no "?" characters the whole section, heading included, is left out.
  if (survey.unknown == 0) return;
  report("\nCharacters stored as \"?\": %lld in %zu lines\n", static_cast<long long>(survey.unknown),
         survey.unknown_lines.size());
  // Only pointers are sorted, so the survey stays untouched; stable_sort keeps the survey's own
  // order among scripts with equal counts.
  std::vector<const ScriptTally*> scripts;
  for (const ScriptTally& tally : survey.scripts) scripts.push_back(&tally);
  std::stable_sort(scripts.begin(), scripts.end(),
                   [](const ScriptTally* a, const ScriptTally* b) { return a->characters > b->characters; });
  report("  characters    lines  script\n");
  for (const ScriptTally* tally : scripts) {
    report("  %10lld  %7zu  %s%s\n", static_cast<long long>(tally->characters), tally->lines.size(),
           script_group_name(tally->group).c_str(), first_in(input, tally->lines[0]).c_str());
  }
  // This row appears only when some bytes failed to decode; its lines column is left blank.
  if (survey.invalid_bytes > 0) {
    report("  %10lld           bytes that are not UTF-8\n", static_cast<long long>(survey.invalid_bytes));
  }
  std::vector<const CharacterTally*> characters;
  for (const CharacterTally& tally : survey.characters) characters.push_back(&tally);
  // The commonest characters come first, ties keeping the survey's order, so the cut to
  // ListedCharacters below keeps the commonest.
  std::stable_sort(characters.begin(), characters.end(),
                   [](const CharacterTally* a, const CharacterTally* b) { return a->count > b->count; });
  report("       count    lines  character\n");
  for (size_t i = 0; i < characters.size() && i < ListedCharacters; ++i) {
    const CharacterTally& tally = *characters[i];
    report("  %10lld  %7lld  %s %s%s\n", static_cast<long long>(tally.count), static_cast<long long>(tally.lines),
           shown_character(tally.code_point).c_str(), code_point_and_name(tally.code_point).c_str(),
           first_in(input, tally.first_line).c_str());
  }
  // With 23 different characters, 20 are named and this prints "... and 3 other characters".
  if (characters.size() > ListedCharacters) {
    report("  ... and %zu other characters\n", characters.size() - ListedCharacters);
  }
  // The composing hint comes before the transliteration remedy only when some line holds
  // decomposed letters, joined to it by "; ".
  std::string compose = survey.composable_lines.empty() ? "" : "dicfit -o composes decomposed letters (NFC); ";
  report("    remedy: %s%s; or accept the \"?\"\n", compose.c_str(), TransliterateRemedy);
}

// The group of the word of `line`: that of its first letter or digit without a key in the layout
// (signs and punctuation when it has none).
static ScriptGroup keyless_word_group(CharacterStorage& storage, std::string_view line) {
  // The word is the text before the first "#", or the whole line when it has none, since find then
  // returns npos.
  std::string_view word = line.substr(0, line.find('#'));
  for (size_t i = 0, next = 0; i < word.size(); i = next) {
    int32_t code_point = next_code_point(word, i, next);
    // An undecodable sequence gives a negative code point, which is skipped without ending the
    // scan.
    if (code_point < 0) continue;
    auto c = static_cast<uint32_t>(code_point);
    ScriptGroup group = script_group(c);
    // Latin, Russian and digit groups count as letters by group alone; other characters count only
    // when is_letter_or_mark says so, so punctuation never decides the group.
    bool letter = group == LatinLetters || group == RussianLetters || group == Digits || is_letter_or_mark(c);
    if (letter && stored_character(storage, c).key == 0) return group;
  }
  // A word whose letters and digits all have keys, or that has none, falls into the group of a
  // space, which stands for signs and punctuation.
  return script_group(' ');
}

void report_keyless_words(const Options& options, const InputText& input, const std::vector<size_t>& lines) {
  // The storage is built once from the options and reused for every line.
  CharacterStorage storage = character_storage(options);
  LineGroups<ScriptGroup> groups;
  for (size_t line : lines) add_to_group(groups, keyless_word_group(storage, line_without_end(input, line)), line);
  // add_to_group leaves the groups in order of their first line, and the stable sort by size keeps
  // that order among groups of equal size.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
  for (const auto& [group, group_lines] : groups) {
    std::string remedy;
    if (group == LatinLetters || group == RussianLetters || group == Digits) {
      std::string layouts = layouts_giving_keys(options, input, group_lines);
      // When no layout would give these words keys, the remedy stays empty and no remedy line is
      // printed.
      remedy = layouts.empty() ? "" : layouts + " them keys: check the layout";
    } else if (has_latin_spelling(group)) {
      remedy = "no layout has keys for them: " + std::string(TransliterateRemedy);
    }
    std::string what = is_signs(group)   ? "words of signs and punctuation alone"
                       : group == Digits ? "words of digits"
                                         : "words in " + script_group_name(group);
    // Printed here rather than through report_group because the count goes in the heading, and
    // both lines are indented one level deeper than report_group's.
    report("    %s (%zu): %s\n", what.c_str(), group_lines.size(), line_list(group_lines).c_str());
    if (!remedy.empty()) report("      remedy: %s\n", remedy.c_str());
  }
}

int report_text_problems(const TextSurvey& survey, const char* converter) {
  // Counts kinds of problem (at most two), not lines.
  int problems = 0;
  if (!survey.composable_lines.empty()) {
    report_group(std::string("decomposed letters (a letter and a combining accent, as \"e\" and U+0301), which ") +
                     converter + " stores as the letter and \"?\"",
                 survey.composable_lines, "dicfit -o composes them (NFC) into the letters the format stores");
    problems += 1;
  }
  if (!survey.lost_letter_lines.empty()) {
    std::vector<const ScriptTally*> scripts;
    for (const ScriptTally& tally : survey.lost_letters) scripts.push_back(&tally);
    std::stable_sort(scripts.begin(), scripts.end(),
                     [](const ScriptTally* a, const ScriptTally* b) { return a->lines.size() > b->lines.size(); });
    std::string names;
    // Builds, for example, "A in 3 lines, B in 1 line", the script with the most lines first,
    // where A and B are script names.
    for (const ScriptTally* tally : scripts) {
      names +=
          (names.empty() ? "" : ", ") + script_group_name(tally->group) + " in " + counted(tally->lines.size(), "line");
    }
    report_group(std::string("letters and accents that ") + converter + " stores as \"?\" (" + names + ")",
                 survey.lost_letter_lines, TransliterateRemedy);
    problems += 1;
  }
  return problems;
}

std::string special_origin(const TextSurvey& survey, uint32_t special) {
  auto found = survey.folded_from.find(special);
  // An empty result means nothing was folded into this special character.
  if (found == survey.folded_from.end()) return "";
  const std::vector<uint32_t>& folded = found->second;
  std::string letters;
  for (size_t i = 0; i < folded.size(); ++i) {
    // Joins the letters as "x", "x and y" or "x, y and z": the last one takes "and", earlier ones
    // a comma.
    if (i > 0) letters += i + 1 == folded.size() ? " and " : ", ";
    letters += utf8(folded[i]) + " " + code_point_text(folded[i]);
  }
  // When the file also holds the special character itself, the text reads "also for" rather than
  // "for".
  bool written = survey.written.count(special) != 0;
  return utf8(special) + " " + code_point_text(special) + (written ? ", also for " : ", for ") + letters +
         " in the file";
}

}  // namespace dicfit
