// The help text of the dictionary: a fixed heading, the description line and the key help.
#include "dicpack/help_text.h"

#include "common/legacy_help_text.h"

namespace dicpack {

std::vector<uint8_t> compose_help_text(const uint8_t* description, size_t length) {
  std::vector<uint8_t> help(LegacyHelpHeading.bytes, LegacyHelpHeading.bytes + LegacyHelpHeading.length);
  help.insert(help.end(), description, description + length);
  help.insert(help.end(), LegacyKeyHelp.bytes, LegacyKeyHelp.bytes + LegacyKeyHelp.length);
  return help;
}

}  // namespace dicpack
