// dump: every entry in storage order, one word#translation line each, in UTF-8.
#include "dicview/chunk_reader.h"
#include "dicview/commands.h"
#include "dicview/legacy_reader.h"
#include "dicview/output.h"

namespace dicview {

// Only containers marked present are walked, in index order; within a container walk_next hands
// out the words in their storage order.
void dump_chunks() {
  std::string out;
  for (int index = 0; index < IndexCount; ++index) {
    if (!g_chunks.has_container[index]) continue;
    RecordWalk walk = start_container_walk(index);
    DecodedWord word;
    const uint8_t* translation = nullptr;
    while (walk_next(walk, word, translation)) {
      append_entry_line(out, word.text, static_cast<size_t>(word.length), translation,
                        static_cast<size_t>(word.record.translation_length), g_chunks.text);
      // The buffer is offered to write_out_when_full after every line, and the final write_out
      // after the loops writes whatever is left.
      write_out_when_full(out);
    }
  }
  write_out(out);
}

void dump_legacy() {
  std::string out;
  size_t size = g_legacy.dictionary.bytes.size();
  // Starting at the end of the record at offset 0 leaves that record out of the dump.
  size_t offset = legacy_record_at(0).length;  // the help record comes first
  while (offset < size) {
    LegacyRecord record = legacy_record_at(offset);
    append_entry_line(out, record.name, static_cast<size_t>(record.name_length), record.text, record.text_length,
                      g_legacy.text);
    write_out_when_full(out);
    // legacy_record_at ends the run for a length shorter than the record header and name, so each
    // step moves forward; an offset exactly at the end of the file ends the loop.
    offset += record.length;
  }
  write_out(out);
}

}  // namespace dicview
