// The report's table of special characters, shared by both plans: each character in the order
// of its code with its entries and an example, and which ones the fit drops or folds.
#include "dicfit/special_table.h"

#include <cstdio>
#include <string>

#include "dicfit/report_text.h"
#include "dicfit/script_report.h"

namespace dicfit {

void report_special_table(const std::vector<SpecialUse>& uses, int limit, int first_code, bool fold,
                          const InputText& input, size_t line_offset, const TextSurvey& survey) {
  // The heading is printed even with no special characters, so the report always shows the count
  // and the limit.
  report("\nSpecial characters: %zu (at most %i)\n", uses.size(), limit);
  if (uses.empty()) return;
  std::unordered_set<uint32_t> rare = rare_specials(uses, limit);
  report("  code  character  entries  example\n");
  for (size_t k = 0; k < uses.size(); ++k) {
    const SpecialUse& use = uses[k];
    // Only the first `limit` characters get codes, counted from first_code: with first_code 5, the
    // third one (k = 2) gets 7; the rest show "-".
    std::string code = k < static_cast<size_t>(limit) ? std::to_string(static_cast<int>(k) + first_code) : "-";
    std::string example = "-";
    if (use.first_line != 0) {
      // A first_line of 0 means there is no example; otherwise line_offset turns the stored line
      // into its number in the file.
      size_t line_number = use.first_line + line_offset;
      example = line_example(line_number, line_without_end(input, line_number));
    }
    std::string fate;
    if (rare.count(use.code_point) != 0) {
      // Rare characters are either folded to base letters or have their entries dropped, depending
      // on `fold`.
      fate = fold ? "  (rare: folded to " + base_letters(use.code_point) + ")" : "  (rare: its entries are dropped)";
    }
    std::string origin = special_origin(survey, use.code_point);
    if (!origin.empty()) fate += "  (" + origin + ")";
    char row[96];
    std::snprintf(row, sizeof row, "  %4s  %s U+%04X  %7lld  ", code.c_str(), utf8(use.code_point).c_str(),
                  use.code_point, static_cast<long long>(use.entries));
    report("%s%s%s\n", row, example.c_str(), fate.c_str());
  }
  // The closing note counts the characters beyond the limit, which later size figures treat as
  // "?".
  if (!rare.empty()) report("  %zu more than the %i codes: the sizes below count them as \"?\"\n", rare.size(), limit);
}

bool report_byte_hints(const InputText& input) {
  // Returns whether either hint was printed.
  bool any = false;
  // Lines end at line feeds only, so any carriage return still found in a line is one that does
  // not end it.
  std::vector<size_t> returns = lines_holding(input, '\r');
  if (!returns.empty()) {
    report_group("carriage returns that do not end a line (lines end at line feeds only)", returns,
                 "if the file ends its lines with carriage returns alone, turn them into line feeds (tr '\\r' '\\n')");
    any = true;
  }
  std::vector<size_t> nuls = lines_holding(input, 0);
  if (!nuls.empty()) {
    report_group("NUL bytes (the rest of such a line is ignored)", nuls, "remove the NUL bytes");
    any = true;
  }
  return any;
}

}  // namespace dicfit
