// Text in Unicode's composed normal form (NFC), for the programs that read text as makers write
// it (dicimport, dicfit): a decomposed accent ("e" and U+0301) becomes the one letter "é" that the
// converters store. Built on ICU, in a library of its own so that the converters need none.
#include "common/composed_text.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>

#include <climits>

#include "common/utf8.h"

// Text below U+0300 is composed as it stands: its lead bytes are all below 0xCC.
static bool below_combining_marks(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    if (i + 8 <= text.size() && ascii_block(text.data() + i)) {
      i += 8;
    } else if (static_cast<unsigned char>(text[i++]) >= 0xCC) {
      return false;
    }
  }
  return true;
}

const char* compose_nfc(std::string& text, std::string& scratch) {
  if (below_combining_marks(text) || text.size() > INT32_MAX) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return u_errorName(status);
  icu::StringPiece piece(text.data(), static_cast<int32_t>(text.size()));
  bool composed = nfc->isNormalizedUTF8(piece, status) && U_SUCCESS(status);
  if (composed || find_invalid_utf8(text) != std::string_view::npos) return nullptr;
  scratch.clear();
  status = U_ZERO_ERROR;
  icu::StringByteSink<std::string> sink(&scratch, static_cast<int32_t>(text.size()));
  nfc->normalizeUTF8(0, piece, sink, nullptr, status);
  if (U_FAILURE(status)) return u_errorName(status);
  text.swap(scratch);
  return nullptr;
}
