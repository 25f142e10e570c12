// What dicimport's fuzz targets share: options from an input byte, a reader run with its
// warnings thrown away, and the check of the entries it produced.
#include "fuzz/dicimport_fuzz.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "common/utf8.h"
#include "dicimport/problem.h"
#include "dicimport/text.h"

// Bit 0 sets merge, bit 1 sets synonyms, bits 2 and 3 pick the separator, and bits 4 and 5 pick
// the markup, where 0 and 3 both mean guess; byte 0x17 gives merge, synonyms, separator " " and
// html.
dicimport::Options decode_import_options(uint8_t byte) {
  static const char* const Separators[] = {"; ", " ", "", " / "};
  dicimport::Options options;
  options.merge = byte & 1;
  options.synonyms = byte & 2;
  options.separator = Separators[(byte >> 2) & 3];
  static const dicimport::MarkupChoice Markups[] = {dicimport::MarkupChoice::guess, dicimport::MarkupChoice::html,
                                                    dicimport::MarkupChoice::none, dicimport::MarkupChoice::guess};
  options.markup = Markups[(byte >> 4) & 3];
  return options;
}

// Finds C0 bytes, DEL, and the C1 controls U+0080 to U+009F, which are written in UTF-8 as 0xC2
// followed by 0x80 to 0x9F.
static bool has_control(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < ' ' || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return true;
  }
  return false;
}

// A text counts as composed when NFC leaves it unchanged.
static bool is_composed(std::string_view text) {
  std::string composed(text), scratch;
  dicimport::make_nfc(composed, scratch);
  return composed == text;
}

// An unsound entry aborts the run so that the fuzzer records the input. Such an entry is empty,
// has edge blanks or controls, is not NFC, is not valid UTF-8, or has a '#' in the word.
static void check_entry(std::string_view word, std::string_view translation) {
  bool sound = is_composed(word) && is_composed(translation) && !word.empty() && !translation.empty() &&
               word.find('#') == std::string_view::npos && !has_control(word) && !has_control(translation) &&
               find_invalid_utf8(word) == std::string_view::npos &&
               find_invalid_utf8(translation) == std::string_view::npos && word.front() != ' ' && word.back() != ' ' &&
               translation.front() != ' ' && translation.back() != ' ';
  if (!sound) {
    std::fprintf(stderr, "unsound entry: word \"%.*s\", translation \"%.*s\"\n", static_cast<int>(word.size()),
                 word.data(), static_cast<int>(translation.size()), translation.data());
    std::abort();
  }
}

void run_reader(dicimport::Import& import, const std::function<void(dicimport::Import&)>& read) {
  // Both descriptors are opened once per process; real_err keeps the real standard error for
  // restoring.
  static int null = open("/dev/null", O_WRONLY);
  static int real_err = dup(2);
  std::string output;
  // A named lambda: clang-format takes a statement that begins with `import` and holds a lambda for
  // a module import, and breaks the function's layout.
  auto collect = [&output](std::string_view bytes) { output.append(bytes); };
  import.write = collect;
  // Flushing before each dup2 sends text buffered earlier to the real stream and the reader's own
  // warnings to /dev/null.
  std::fflush(stderr);
  dup2(null, 2);
  bool complete = true;
  try {
    read(import);
    dicimport::finish_output(import);
  } catch (const dicimport::ImportError&) {
    complete = false;
  }
  std::fflush(stderr);
  dup2(real_err, 2);
  // A read that threw ImportError produces no entries to check.
  if (!complete) return;

  std::string_view lines = output;
  size_t written = 0;
  while (!lines.empty()) {
    size_t end = lines.find('\n');
    std::string_view line = lines.substr(0, end);
    size_t hash = line.find('#');
    // Every line, the last one included, must end in a line feed and hold a '#'. The first '#'
    // splits the word from the translation.
    if (end == std::string_view::npos || hash == std::string_view::npos) std::abort();
    check_entry(line.substr(0, hash), line.substr(hash + 1));
    lines.remove_prefix(end + 1);
    ++written;
  }
  // The lines written must match the count that the import keeps.
  if (written != import.written) std::abort();
}
