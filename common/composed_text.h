// Text in Unicode's composed normal form (NFC), for the programs that read text as makers write
// it (dicimport, dicfit): a decomposed accent ("e" and U+0301) becomes the one letter "é" that the
// converters store. Built on ICU, in a library of its own so that the converters need none.
#pragma once

#include <string>

// Makes `text` (valid UTF-8) composed (NFC); `scratch` is working space. Returns nullptr, or the
// name of ICU's error when its normalization data cannot be used (the text is then unchanged).
const char* compose_nfc(std::string& text, std::string& scratch);
