// Shortening long translations (--shorten) at their last sense boundary within a number of bytes.
#include "dicfit/shortening.h"

namespace dicfit {

std::string shortened_line(std::string_view line, size_t limit) {
  size_t hash = line.find('#');
  // A line without "#" has no translation to shorten.
  if (hash == std::string_view::npos) return {};
  size_t end = line.size();
  if (end > 0 && line[end - 1] == '\n') end -= 1;
  // The "\r" is stripped only when it sits after the "#", so it is never taken for part of the
  // word.
  if (end > hash && line[end - 1] == '\r') end -= 1;
  std::string_view translation = line.substr(hash + 1, end - hash - 1);
  if (translation.size() <= limit) return {};
  // rfind from `limit` finds a boundary starting at or before `limit`, so the kept part is at most
  // `limit` bytes: for "ab; cd; ef" and a limit of 6 the cut is at 6, keeping "ab; cd".
  size_t cut = translation.rfind(SenseBoundary, limit);
  // A cut at 0 would leave an empty translation, so the line is left as it is.
  if (cut == std::string_view::npos || cut == 0) return {};
  std::string shortened(line.substr(0, hash + 1 + cut));
  // The original line end, if any, is appended after the cut translation.
  shortened += line.substr(end);
  return shortened;
}

void shorten_translations(const InputText& input, size_t limit, size_t first_line, FitResult& fit) {
  for (size_t line = first_line; line <= line_count(input); ++line) {
    std::string shortened = shortened_line(input_line(input, line), limit);
    // Only lines that changed get an entry, keyed by their line number.
    if (!shortened.empty()) fit.shortened[line] = std::move(shortened);
  }
}

}  // namespace dicfit
