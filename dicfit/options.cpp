// The command line of dicfit: what to plan for (convert's layout and encoding, or dicpack's layout
// code), the input file, and the optional output, dropped list, priority list, folding and
// transliteration and shortening.
#include "dicfit/options.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "common/message.h"
#include "convert/run.h"

namespace dicfit {

// One text serves both --help and usage errors, so it and the checks in parse_options must name
// the same options and operand counts.
const char UsageText[] =
    "Usage: dicfit [OPTIONS] LAYOUT ENCODING IN_FILE     plan for convert (layout e s n t 1, encoding u w)\n"
    "       dicfit [OPTIONS] --legacy CODE IN_FILE       plan for dicpack (er se te); IN_FILE is what dicpack\n"
    "                                                    reads on standard input\n"
    "Tells whether a dictionary fits the limits of the format, and why not, and writes the largest part\n"
    "of it that does.\n"
    "  -o, --output FILE      write the dictionary that fits to FILE (- for standard output)\n"
    "  --dropped FILE         write every input line that FILE leaves out (line number, reason, line)\n"
    "  --priority FILE        a word list, most important first, that decides what is dropped\n"
    "  --fold                 replace rare special characters by their base letters instead of dropping entries\n"
    "  --transliterate        spell the characters the format would store as \"?\" in letters it stores: other\n"
    "                         scripts in Latin letters, Cyrillic letters outside Russian in Russian ones\n"
    "  --shorten BYTES        cut a translation longer than BYTES at its last sense boundary (\"; \") within them,\n"
    "                         instead of dropping its entry\n"
    "  -h, --help             show this help and exit\n"
    "  --version              show the version and exit\n"
    "Exit status: 0 when IN_FILE converts as it stands, losing no line and no letter (without -o), or when\n"
    "the written output converts (with -o); 1 when IN_FILE does not (without -o) or no part of it converts\n"
    "(with -o); 2 for trouble (a usage error, a file that cannot be read or written, an output that is an\n"
    "input).\n";

const char VersionText[] = "dicfit 1.0 (plans dictionaries for convert, internal dictionary format 21, and dicpack)\n";

// Prints the message and then the whole usage text, and returns ParseResult::usage_error so that
// each caller can return it directly.
static ParseResult usage_error(const std::string& message) {
  emit_message("dicfit: %s\n%s", message.c_str(), UsageText);
  return ParseResult::usage_error;
}

// Takes the value of an option that needs one; nullptr when the command line ends first.
static const char* option_value(int argc, char** argv, int& i) { return i + 1 < argc ? argv[++i] : nullptr; }

ParseResult parse_options(int argc, char** argv, Options& options) {
  std::vector<const char*> operands;
  bool only_operands = false;
  // argv[0] is skipped. Options and operands may be mixed in any order, and only the operands'
  // relative order matters.
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    // An argument is an operand after "--", when it does not start with '-', or when it is a lone
    // "-".
    if (only_operands || argument[0] != '-' || argument[1] == 0) {
      operands.push_back(argument);
      continue;
    }
    std::string name = argument;
    if (name == "--") {
      only_operands = true;
    } else if (name == "-h" || name == "--help") {
      return ParseResult::help;
    } else if (name == "--version") {
      return ParseResult::version;
    } else if (name == "--legacy") {
      options.legacy = true;
    } else if (name == "--fold") {
      options.fold = true;
    } else if (name == "--transliterate") {
      options.transliterate = true;
    } else if (name == "--shorten") {
      // A missing value gives 0 and fails before `end` is read, since it stays null. The value
      // must be a whole number to its end: "300" gives 300, while "12k", "" or "-5" fail.
      const char* value = option_value(argc, argv, i);
      char* end = nullptr;
      long long bytes = value == nullptr ? 0 : std::strtoll(value, &end, 10);
      if (bytes <= 0 || *end != 0) return usage_error("option --shorten needs a number of bytes above 0");
      options.shorten = bytes;
    } else if (name == "-o" || name == "--output" || name == "--dropped" || name == "--priority") {
      const char* value = option_value(argc, argv, i);
      // An empty name is refused. Giving the same option again overwrites the earlier value.
      if (value == nullptr || value[0] == 0)
        return usage_error(std::string("option ") + argument + " needs a file name");
      // -o and --output both fill options.output.
      std::string& target = name == "--dropped"    ? options.dropped
                            : name == "--priority" ? options.priority
                                                   : options.output;
      target = value;
    } else {
      return usage_error(std::string("unknown option '") + argument + "'");
    }
  }
  // --legacy takes CODE and IN_FILE; convert takes LAYOUT, ENCODING and IN_FILE.
  size_t wanted = options.legacy ? 2 : 3;
  if (operands.size() != wanted) {
    std::string count = operands.size() < wanted ? "too few arguments" : "too many arguments";
    return usage_error(count +
                       (options.legacy ? ": --legacy takes CODE and IN_FILE" : ": takes LAYOUT, ENCODING and IN_FILE"));
  }
  if (options.legacy) {
    options.layout = legacy_layout_by_code(operands[0]);
    if (options.layout == nullptr)
      return usage_error(std::string("unknown layout code '") + operands[0] + "' (er, se or te)");
    options.input = operands[1];
  } else {
    // Only a one-character layout is looked up; any longer one leaves layout null and fails below.
    if (std::strlen(operands[0]) == 1) options.layout = chunk_layout_by_letter(operands[0][0]);
    if (options.layout == nullptr)
      return usage_error(std::string("unknown layout '") + operands[0] + "' (e, s, n, t or 1)");
    // Setting bit 0x20 lowers an ASCII capital, so "E" is stored as 'e', while '1' stays '1'.
    options.layout_letter = static_cast<char>(operands[0][0] | 0x20);
    // encoding_by_letter writes options.encoding when it accepts the letter; the encoding must
    // also be one character long.
    if (std::strlen(operands[1]) != 1 || !convert::encoding_by_letter(operands[1][0], options.encoding)) {
      return usage_error(std::string("unknown encoding '") + operands[1] + "' (u or w)");
    }
    options.input = operands[2];
  }
  // For --legacy the encoding is never set and stays utf8, so the encoding checks only apply to
  // convert.
  if (options.fold && !options.legacy && options.encoding != EncodingMode::utf8) {
    return usage_error("--fold needs encoding u: CP1251 input has no special characters");
  }
  // These shape what -o writes; without it they would be ignored silently.
  const std::pair<bool, const char*> fit_options[] = {{!options.dropped.empty(), "--dropped"},
                                                      {options.fold, "--fold"},
                                                      {!options.priority.empty(), "--priority"},
                                                      {options.shorten > 0, "--shorten"},
                                                      {options.transliterate, "--transliterate"}};
  // The options are checked in the array's order, so with both --fold and --shorten given and no
  // -o, the message names --fold.
  for (const auto& [given, name] : fit_options) {
    if (given && options.output.empty()) return usage_error(std::string(name) + " needs -o FILE");
  }
  // This check comes after the -o check, so a missing -o is reported first.
  if (options.transliterate && !options.legacy && options.encoding != EncodingMode::utf8) {
    return usage_error("--transliterate needs encoding u: CP1251 input stores every byte as it is");
  }
  return ParseResult::run;
}

}  // namespace dicfit
