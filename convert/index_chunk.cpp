// Index chunk: the dictionary header (format, word count, layout, container sizes, description),
// the key of every internal code, the display table of the special codes and the
// SubstitutionTable, written last as chunk 64.
#include "convert/index_chunk.h"

#include <algorithm>
#include <cstring>

#include "common/chunk_format.h"
#include "common/little_endian.h"
#include "common/message.h"
#include "convert/run_state.h"
#include "convert/substitution.h"

namespace convert {

std::vector<uint8_t> build_index_chunk() {
  const RunSettings& settings = g_run.settings;
  const RunStatistics& stats = g_run.stats;
  const SpecialCharacters& specials = g_run.specials;
  const SubstitutionTable& substitutions = g_run.substitutions;
  std::vector<uint8_t> chunk(SubstitutionTableOffset + SubstitutionEntrySize * MaxSubstitutions, 0);
  uint8_t* bytes = chunk.data();
  bytes[0] = DictionaryFormat;
  put_le32(bytes + WordCountOffset, static_cast<uint32_t>(stats.words_loaded));
  bytes[LayoutIdOffset] = settings.layout_id;
  bytes[ContainerKeysOffset] = ContainerKeyCount;
  bytes[SlotKeysOffset] = LongestSlotPrefix;
  bytes[MaxChunksOffset] = static_cast<uint8_t>(stats.chunks.max_chunks_on_index);
  put_le16(bytes + MaxWordContainerOffset, static_cast<uint32_t>(stats.max_word_container_size));
  put_le16(bytes + MaxTranslationContainerOffset, static_cast<uint32_t>(stats.max_translation_container_size));

  size_t description_length = std::min(settings.description.size(), MaxDescriptionLength);
  bytes[DescriptionOffset] = static_cast<uint8_t>(description_length);
  std::memcpy(bytes + DescriptionOffset + 1, settings.description.data(), description_length);

  for (size_t c = 0; c < settings.layout.size(); ++c) bytes[KeyTableOffset + c] = settings.layout[c];
  // Value c is the code point shown for special code c; value 0 stands for no code and stays 0.
  for (int c = specials.first_code; c < DisplayTableEntries; ++c) {
    put_le16(bytes + DisplayTableOffset + 2 * c, specials.display[c - specials.first_code]);
  }

  size_t position = SubstitutionTableOffset;
  for (int i = 0; i < substitutions.count; ++i) {
    const Substitution& entry = substitutions.entries[i];
    std::memcpy(bytes + position, entry.bytes, static_cast<size_t>(entry.length));
    position += SubstitutionEntrySize;
  }
  chunk.resize(position);
  return chunk;
}

}  // namespace convert
