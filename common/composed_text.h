// Text in Unicode's composed normal form (NFC), for the programs that read text as makers write
// it (dicimport, dicfit): a decomposed accent ("e" and U+0301) becomes the one letter "é" that the
// converters store. Built on ICU, in a library of its own so that the converters need none.
#pragma once

#include <string>

// Makes `text` composed (NFC); `scratch` is working space. A text that is not valid UTF-8 is left
// as it is (the converters read its stray bytes one by one). Returns nullptr, or the name of
// ICU's error when its normalization data cannot be used (the text is then unchanged).
const char* compose_nfc(std::string& text, std::string& scratch);
