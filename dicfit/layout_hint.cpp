// The layout hint of both plans: when many words have too few keys in the chosen layout, every
// other layout that gives most of them keys, and how those layouts differ.
#include "dicfit/layout_hint.h"

#include <string_view>
#include <utility>

#include "common/layout_choices.h"
#include "dicfit/character_storage.h"
#include "dicfit/report_text.h"

namespace dicfit {

// The layouts of the plan's converter other than the chosen one, each with the words of `lines`
// it gives keys, when that is more than half of them.
static std::vector<std::pair<const NamedLayout*, size_t>> other_layouts(const Options& options, const InputText& input,
                                                                        const std::vector<size_t>& lines) {
  // Legacy plans weigh the layout codes er, se and te, and chunk plans the layouts lettered e, s,
  // n, t and 1. The chosen layout is skipped by comparing pointers.
  std::vector<const NamedLayout*> layouts;
  if (options.legacy) {
    for (const char* code : {"er", "se", "te"}) layouts.push_back(legacy_layout_by_code(code));
  } else {
    for (char letter : {'e', 's', 'n', 't', '1'}) layouts.push_back(chunk_layout_by_letter(letter));
  }
  std::vector<std::pair<const NamedLayout*, size_t>> giving;
  for (const NamedLayout* layout : layouts) {
    if (layout == options.layout) continue;
    size_t count = 0;
    for (size_t line : lines) {
      std::string_view text = line_without_end(input, line);
      // Only the text before the first '#' is taken as the word. With no '#', find returns npos
      // and substr keeps the whole line.
      if (word_has_keys(*layout, options.legacy, options.encoding, text.substr(0, text.find('#')))) count += 1;
    }
    // A layout must give a strict majority of the words keys. Of 10 words, 5 is not enough but 6
    // is.
    if (count * 2 > lines.size()) giving.push_back({layout, count});
  }
  return giving;
}

// "s, n and t"
static std::string code_list(const std::vector<std::pair<const NamedLayout*, size_t>>& layouts) {
  std::string list;
  for (size_t i = 0; i < layouts.size(); ++i) {
    // ", " goes between codes and " and " before the last, so s, n and t give "s, n and t", and a
    // single layout gives just its code.
    if (i > 0) list += i + 1 == layouts.size() ? " and " : ", ";
    list += layouts[i].first->code;
  }
  return list;
}

static std::string layout_word(const Options& options, size_t count) {
  return std::string(options.legacy ? "layout code" : "layout") + (count == 1 ? "" : "s");
}

std::string layouts_giving_keys(const Options& options, const InputText& input, const std::vector<size_t>& lines) {
  auto giving = other_layouts(options, input, lines);
  if (giving.empty()) return "";
  // For example, "layouts s and n give" for two chunk layouts, or "layout code se gives" for one
  // legacy code.
  return layout_word(options, giving.size()) + " " + code_list(giving) + (giving.size() == 1 ? " gives" : " give");
}

bool report_layout_hint(const Options& options, const InputText& input, const std::vector<size_t>& lines,
                        size_t dictionary_lines) {
  // The hint needs at least HintLines such words, making up at least HintShare of the dictionary's
  // lines. The result is false whenever nothing is reported, including when no other layout gives
  // most of the words keys.
  if (lines.size() < HintLines || static_cast<double>(lines.size()) < HintShare * static_cast<double>(dictionary_lines))
    return false;
  auto giving = other_layouts(options, input, lines);
  if (giving.empty()) return false;
  std::string keys = options.legacy ? "no key" : "fewer than two keys";
  report_group(std::to_string(lines.size()) + " words have " + keys + " in " + layout_word(options, 1) + " " +
                   options.layout->code,
               lines, "");
  std::string list;
  for (const auto& [layout, count] : giving) {
    // Each layout is listed as its code, its count of words given keys and its name in
    // parentheses, separated by commas.
    list +=
        std::string(list.empty() ? "" : ", ") + layout->code + " " + std::to_string(count) + " (" + layout->name + ")";
  }
  bool one = giving.size() == 1;
  report("    %s that %s them keys: %s\n", layout_word(options, giving.size()).c_str(), one ? "gives" : "give",
         list.c_str());
  // A single layout gets a direct suggestion to use it. Several get their codes listed with the
  // note that they place letters differently.
  std::string remedy = one ? std::string("use ") + layout_word(options, 1) + " " + giving[0].first->code +
                                 " if it is the phone's keypad (the README's table \"Keyboard layouts\" shows its keys)"
                           : code_list(giving) +
                                 " put letters on different keys: use the phone's (the README's table \"Keyboard "
                                 "layouts\" shows the keys of each)";
  report("    remedy: %s\n", remedy.c_str());
  return true;
}

}  // namespace dicfit
