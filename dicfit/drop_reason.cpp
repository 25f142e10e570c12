// Why a fit leaves an input line out, as data, with the one table of texts that the report and
// the dropped list print.
#include "dicfit/drop_reason.h"

#include "common/chunk_format.h"
#include "common/key_sequence.h"
#include "common/legacy_format.h"
#include "convert/dictionary_loader.h"
#include "dicfit/folding.h"
#include "dicpack/loading.h"

namespace dicfit {

// Concatenates the decimal forms of the index's first and second key with no separator between
// them, so an index whose keys are 2 and 6 gives "26".
std::string index_keys_name(int index) {
  return std::to_string(index_first_key(index)) + std::to_string(index_second_key(index));
}

// Maps each Drop to its printed text. `value` is read differently by case: as a convert or dicpack
// reason code, a code point, an index or a slot number. A new Drop therefore needs a case here and
// a meaning for `value`.
std::string drop_reason_text(const DropReason& reason) {
  switch (reason.drop) {
    case Drop::kept:
      return "";
    case Drop::convert_discards:
      return convert::discard_reason_text(static_cast<convert::DiscardReason>(reason.value));
    case Drop::dicpack_discards:
      return dicpack::line_reason_text(static_cast<dicpack::LineReason>(reason.value));
    case Drop::rare_special_character:
      return "rare special character " + utf8(reason.value);
    case Drop::word_container:
      return "word container " + index_keys_name(static_cast<int>(reason.value)) + " over the limit";
    case Drop::index_translations:
      // The limit is printed as MaxContainerDelta + 1 because pack_translations counts an index's
      // span as the containers from its base container through the current one. It marks excess
      // only above that count.
      return "keys " + index_keys_name(static_cast<int>(reason.value)) + " take more than " +
             std::to_string(MaxContainerDelta + 1) + " translation containers";
    case Drop::translations:
      return "more than " + std::to_string(MaxTranslationContainers) + " translation containers";
    case Drop::key_slot_chunks:
      return "key slot " + std::to_string(reason.value) + " has more than " + std::to_string(MaxChunksOnSlot) +
             " chunks";
    case Drop::word_length:
      return "word is longer than " + std::to_string(MaxNameLength) + " bytes";
    case Drop::split_offset:
      return "split offset over " + std::to_string(MaxSplitOffset);
    case Drop::dictionary_file:
      // Record offsets run from 0 to MaxRecordOffset, so they reach MaxRecordOffset + 1 bytes.
      return "dictionary file over " + std::to_string(MaxRecordOffset + 1) + " bytes";
  }
  // Reached only when `drop` holds a value outside the enumerators, since every enumerator returns
  // above.
  return "";
}

}  // namespace dicfit
