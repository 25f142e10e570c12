// What dicimport's fuzz targets share: options from an input byte, a reader run with its
// warnings thrown away, and the check of the entries it produced.
#pragma once

#include <cstdint>
#include <functional>

#include "dicimport/entries.h"

// Merging, synonyms, one of a few separators and the markup choice, from the bits of `byte`.
dicimport::Options decode_import_options(uint8_t byte);

// Runs `read` with standard error thrown away; a malformed source ends it as it ends the program.
// Then aborts unless every entry is a word#translation line in composed UTF-8 (NFC) with a word
// free of '#' and neither holding a control character or line end.
void run_reader(dicimport::Import& import, const std::function<void(dicimport::Import&)>& read);
