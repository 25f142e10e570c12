// The command line of dicfit: what to plan for (convert's layout and encoding, or dicpack's layout
// code), the input file, and the optional output, dropped list, priority list, folding and
// transliteration and shortening.
#pragma once

#include <cstdint>
#include <string>

#include "common/decode.h"
#include "common/layout_choices.h"

namespace dicfit {

struct Options {
  bool legacy = false;                         // plan for dicpack instead of convert
  const NamedLayout* layout = nullptr;         // convert's layout letter, or dicpack's layout code
  char layout_letter = 0;                      // as given (convert)
  EncodingMode encoding = EncodingMode::utf8;  // convert's encoding letter
  std::string input;                           // IN_FILE
  std::string output;                          // -o FILE, empty when not given
  std::string dropped;                         // --dropped FILE, empty when not given
  std::string priority;                        // --priority FILE, empty when not given
  bool fold = false;                           // --fold
  bool transliterate = false;                  // --transliterate
  int64_t shorten = 0;                         // --shorten BYTES, 0 when not given
};

enum class ParseResult { run, help, version, usage_error };

// Reads the arguments into `options`. A usage error has its message printed on standard error.
ParseResult parse_options(int argc, char** argv, Options& options);

// The usage text, printed by --help on standard output and after a usage error on standard error.
extern const char UsageText[];
extern const char VersionText[];

}  // namespace dicfit
