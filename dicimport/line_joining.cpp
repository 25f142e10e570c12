// Translations on one line: the lines of a definition joined, a source's soft-wrapped prose
// rejoined into sentences, blanks collapsed and control characters removed.
#include "dicimport/line_joining.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstring>

#include "dicimport/text.h"

namespace dicimport {

static bool is_blank(char c) { return c == ' ' || c == '\t'; }
static bool is_digit(char c) { return c >= '0' && c <= '9'; }
static bool starts_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// The offset of the line end (a line feed or a carriage return) at or after `from`, or the text's
// end.
static size_t line_end(std::string_view text, size_t from) {
  const char* begin = text.data() + from;
  size_t rest = text.size() - from;
  const void* feed = std::memchr(begin, '\n', rest);
  size_t end = feed ? static_cast<size_t>(static_cast<const char*>(feed) - begin) : rest;
  const void* carriage = std::memchr(begin, '\r', end);
  if (carriage) end = static_cast<size_t>(static_cast<const char*>(carriage) - begin);
  return from + end;
}

// The characters of valid UTF-8: its bytes but the continuation bytes (10xxxxxx), counted eight
// at a time.
static size_t characters(std::string_view text) {
  size_t count = text.size();
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    uint64_t continuation = (word & ~(word << 1) & 0x8080808080808080ull) >> 7;  // 1 in each such byte
    count -= static_cast<size_t>((continuation * 0x0101010101010101ull) >> 56);
  }
  for (; i < text.size(); ++i) count -= !starts_character(text[i]);
  return count;
}

static size_t digits_at(std::string_view text, size_t i) {
  size_t end = i;
  while (end < text.size() && is_digit(text[end])) ++end;
  return end - i;
}

// The length in bytes of the sense number at `i` of `line`, with what ends it ("2.", "10)", "3:",
// "(a)", "(4)", "b)", "IV.", "•"), or 0; a word class may come first, as in "adj 1:". The number
// must be followed by a blank or the line's end.
static size_t sense_number_length(std::string_view line, size_t i) {
  size_t end = 0;
  size_t letters = 0;
  while (i + letters < line.size() && line[i + letters] >= 'a' && line[i + letters] <= 'z' && letters < 5) ++letters;
  size_t digits;
  if (letters > 0 && letters < 5 && i + letters < line.size() && line[i + letters] == ' ' &&
      (digits = digits_at(line, i + letters + 1)) > 0 && digits <= 3 && i + letters + 1 + digits < line.size() &&
      line[i + letters + 1 + digits] == ':') {
    end = i + letters + digits + 2;  // "adj 1:"
  } else if ((digits = digits_at(line, i)) > 0) {
    if (digits <= 3 && i + digits < line.size() &&
        (line[i + digits] == '.' || line[i + digits] == ')' || line[i + digits] == ':')) {
      end = i + digits + 1;
    }
  } else if (line[i] == '(') {
    size_t inner = digits_at(line, i + 1);
    size_t next = i + 1;
    if (inner == 0 && i + 1 < line.size() && u_isalpha(code_point_at(line, i + 1, next))) inner = next - (i + 1);
    if (inner > 0 && inner <= 3 && i + 1 + inner < line.size() && line[i + 1 + inner] == ')') end = i + inner + 2;
  } else if (line.compare(i, 3, "\xE2\x80\xA2") == 0) {
    end = i + 3;  // a bullet
  } else {
    size_t roman = i;
    while (roman < line.size() && roman - i < 5 &&
           std::string_view("IVXLC").find(line[roman]) != std::string_view::npos) {
      ++roman;
    }
    size_t next;
    if (roman > i && roman < line.size() && line[roman] == '.') {
      end = roman + 1;
    } else if (u_isalpha(code_point_at(line, i, next)) && next < line.size() && line[next] == ')') {
      end = next + 1;  // "b)", "б)"
    }
  }
  if (end == 0 || (end < line.size() && !is_blank(line[end]))) return 0;
  return end - i;
}

// Whether `line` has a label at `i`: one or two words, the first capitalised, then a colon and a
// blank or the line's end ("Syn:", "Note:", "See also:").
static bool has_label(std::string_view line, size_t i) {
  size_t next;
  if (!u_isupper(code_point_at(line, i, next))) return false;
  size_t words = 1;
  for (size_t at = next, letters = 1; at < line.size() && letters <= 20; ++letters) {
    UChar32 c = code_point_at(line, at, next);
    if (c == ':') return next == line.size() || is_blank(line[next]);
    if (c == ' ' && words == 1) {
      ++words;
    } else if (!u_isalpha(c)) {
      return false;
    }
    at = next;
  }
  return false;
}

// Characters that may close a sentence after its full stop: brackets and quotation marks.
static bool is_closing_mark(UChar32 c) {
  return c == ')' || c == ']' || c == '"' || c == '\'' || c == 0x201D || c == 0x2019 || c == 0xBB;
}

// What decides whether a line continues the one before it.
struct LineShape {
  bool blank = true;
  bool starts_item = false;    // begins with a sense number or a label
  bool starts_small = false;   // begins with a small letter
  bool starts_letter = false;  // begins with a letter
  bool ends_stop = false;      // ends with a full stop, '!', '?' or '…' (a closing bracket or quote may follow)
  bool ends_hyphen = false;    // ends with a letter and a hyphen, as "agar-" of "agar-agar"
  bool ends_opening = false;   // ends with an opening bracket or quotation mark
  size_t indent = 0;           // blanks before its text
  size_t text_column = 0;      // where its text begins after a sense number
  size_t length = 0;           // characters, without blanks at its end
  size_t first_word = 0;       // characters of its first word
};

static LineShape shape_of(std::string_view line) {
  LineShape shape;
  size_t i = 0;
  while (i < line.size() && is_blank(line[i])) ++i;
  size_t end = line.size();
  while (end > i && is_blank(line[end - 1])) --end;
  if (i == end) return shape;
  line = line.substr(0, end);
  shape.blank = false;
  shape.indent = i;
  shape.length = i + characters(line.substr(i));
  size_t word_end = i;
  while (word_end < line.size() && !is_blank(line[word_end])) ++word_end;
  shape.first_word = characters(line.substr(i, word_end - i));
  size_t next;
  UChar32 first = code_point_at(line, i, next);
  shape.starts_letter = u_isalpha(first);
  shape.starts_small = u_islower(first);
  shape.text_column = i;
  if (size_t number = sense_number_length(line, i)) {
    shape.starts_item = true;
    size_t text = i + number;
    while (text < line.size() && is_blank(line[text])) ++text;
    shape.text_column = i + characters(line.substr(i, text - i));
  } else {
    shape.starts_item = has_label(line, i);
  }
  size_t last = line.size();
  bool closed = false;
  for (;;) {
    size_t before = last - 1;
    while (before > i && !starts_character(line[before])) --before;
    UChar32 c = code_point_at(line, before, next);
    if (is_closing_mark(c) && before > i) {
      last = before;
      closed = true;
      continue;
    }
    shape.ends_stop = c == '.' || c == '!' || c == '?' || c == 0x2026;
    shape.ends_opening = !closed && (c == '(' || c == '[' || c == '{' || c == 0x201C || c == 0x2018 || c == 0xAB);
    if (c == '-' && !closed && before > i) {
      size_t letter = before - 1;
      while (letter > i && !starts_character(line[letter])) --letter;
      shape.ends_hyphen = u_isalpha(code_point_at(line, letter, next));
    }
    return shape;
  }
}

// Whether `next` continues `previous` in a source wrapped at `width` (see append_one_line). A
// full stop ends a sentence unless a small letter follows it ("F.\nbienfait" of an abbreviation).
static bool continues(const LineShape& previous, bool previous_opens_paragraph, const LineShape& next, uint32_t width) {
  if (previous.blank || next.blank || (previous.ends_stop && !next.starts_small) || next.starts_item) return false;
  // A wrapped line is at most about as long as the width: a program that wraps at 65 columns may
  // leave a few lines a little longer.
  if (previous.length > width + 4 || previous.length + 1 + next.first_word <= width) return false;
  return next.indent == previous.indent || next.indent == previous.text_column ||
         (previous_opens_paragraph && next.indent > previous.indent);
}

// Appends one line's text: blanks collapsed, control characters removed; what joins it to the
// text before it is pending until it has text of its own.
struct OneLine {
  std::string& out;
  std::string_view separator;
  bool have_text = false;      // something has been written
  bool blank_pending = false;  // a blank after the last text
  bool break_pending = false;  // a separator after the last text
};

// What each byte is to a line: copied as it is, a blank, or removed (the controls, and 0xC2, the
// lead byte of the C1 controls U+0080 to U+009F, which need a look at the next byte).
enum ByteKind : uint8_t { plain_byte, blank_byte, control_byte, c2_byte };

struct ByteKinds {
  ByteKind kind[256];
  constexpr ByteKinds() : kind() {
    for (int c = 0; c < 256; ++c) {
      kind[c] = c == ' ' || c == '\t'  ? blank_byte
                : c < ' ' || c == 0x7F ? control_byte
                : c == 0xC2            ? c2_byte
                                       : plain_byte;
    }
  }
};
static constexpr ByteKinds Kinds;

static void append_line_text(OneLine& state, std::string_view text) {
  // The line's text is written in place: at most its bytes and what joins it to the text before.
  std::string& out = state.out;
  size_t written = out.size();
  out.resize(written + text.size() + std::max<size_t>(state.separator.size(), 1));
  char* to = out.data();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = 0;
  while (i < text.size()) {
    ByteKind kind = Kinds.kind[bytes[i]];
    if (kind == blank_byte) {
      state.blank_pending = state.have_text && !state.break_pending;
      ++i;
      continue;
    }
    if (kind == control_byte) {
      ++i;
      continue;
    }
    if (kind == c2_byte && (i + 1 >= text.size() || bytes[i + 1] < 0xA0)) {
      i += 2;  // a C1 control character
      continue;
    }
    if (state.break_pending) {
      std::memcpy(to + written, state.separator.data(), state.separator.size());
      written += state.separator.size();
    } else if (state.blank_pending) {
      to[written++] = ' ';
    }
    state.break_pending = state.blank_pending = false;
    state.have_text = true;
    to[written++] = text[i++];  // 0xC2 of a character from U+00A0 to U+00BF, or a plain byte
    while (i < text.size() && Kinds.kind[bytes[i]] == plain_byte) to[written++] = text[i++];
  }
  out.resize(written);
}

void append_one_line(std::string& out, std::string_view text, std::string_view separator, uint32_t wrap_width,
                     size_t start) {
  OneLine state{out, separator};
  LineShape previous;
  bool previous_opens_paragraph = false;  // the previous line is the first or follows a blank line
  size_t position = 0;
  for (bool first = true; position < text.size() || first; first = false) {
    size_t end = line_end(text, position);
    std::string_view line = text.substr(position, end - position);
    position = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    if (wrap_width == 0) {
      if (!first) state.break_pending = state.have_text;
      append_line_text(state, first ? line.substr(std::min(start, line.size())) : line);
      continue;
    }
    LineShape shape = shape_of(line);
    if (!shape.blank) {
      if (!first && continues(previous, previous_opens_paragraph, shape, wrap_width)) {
        // A word cut after its hyphen ("agar-" and "agar"), or a bracket or quotation cut from what it
        // opens, is joined without a blank.
        bool glued = (previous.ends_hyphen && shape.starts_letter) || previous.ends_opening;
        state.blank_pending = state.have_text && !state.break_pending && !glued;
      } else if (!first) {
        state.break_pending = state.have_text;
        state.blank_pending = false;
      }
      append_line_text(state, first ? line.substr(std::min(start, line.size())) : line.substr(shape.indent));
    }
    previous_opens_paragraph = first || previous.blank;
    previous = shape;
  }
}

void survey_lines(WrapSurvey& survey, std::string_view definition) {
  // Only a line that another follows can have been wrapped: the last line of a paragraph, and a
  // definition of one line, end anywhere.
  size_t length = 0;  // of the line before, 0 when it was blank
  size_t position = 0;
  while (position <= definition.size()) {
    size_t end = definition.find('\n', position);
    if (end == std::string_view::npos) end = definition.size();
    std::string_view line = definition.substr(position, end - position);
    position = end + 1;
    while (!line.empty() && (is_blank(line.back()) || line.back() == '\r')) line.remove_suffix(1);
    bool blank = line.find_first_not_of(" \t") == std::string_view::npos;
    if (length > 0 && !blank) {
      ++survey.lines_of_length[std::min(length, WrapSurvey::Longest)];
      ++survey.lines;
    }
    length = blank ? 0 : characters(line);
  }
}

uint32_t wrap_width(const WrapSurvey& survey) {
  const uint64_t* count = survey.lines_of_length;
  uint64_t longer = 0;  // lines longer than the width tried
  for (size_t length = 41; length <= WrapSurvey::Longest; ++length) longer += count[length];
  for (size_t width = 40; width < WrapSurvey::Longest; ++width) {
    // The lines within 8 characters of the width (a wrapped line rarely ends further from it) are
    // many, more than the 8 lengths below them, and far more than the longer lines.
    uint64_t near = 0, below = 0;
    for (size_t length = width - 7; length <= width; ++length) near += count[length];
    for (size_t length = width - 15; length <= width - 8; ++length) below += count[length];
    if (near >= 3 && near * 20 >= survey.lines && near * 2 >= below * 3 && longer * 8 <= near) {
      // Lines that are only a little longer and still common belong to the width too.
      while (width + 1 < WrapSurvey::Longest && count[width + 1] * 4 >= count[width] && count[width + 1] > 0) ++width;
      return static_cast<uint32_t>(width);
    }
    longer -= count[width + 1];
  }
  return 0;
}

}  // namespace dicimport
