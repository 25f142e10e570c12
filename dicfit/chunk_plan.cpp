// Planning for convert: the dictionary loaded and its containers built by convert's own phases,
// in memory and without writing, going on past every limit so that each one can be measured.
#include "dicfit/chunk_plan.h"

#include <algorithm>

#include "common/message.h"

namespace dicfit {

void load_chunk_plan(const Options& options, int fd, ChunkPlan& plan) {
  plan.fates = convert::load_for_planning(*options.layout, options.encoding, fd);
  plan.specials = convert::loaded_special_characters();
}

ChunkMeasure measure_last_build() {
  ChunkMeasure measure;
  for (int index = 0; index < IndexCount; ++index) {
    measure.indexes[index] = convert::measure_index(index);
    measure.largest_translation_share =
        std::max(measure.largest_translation_share, measure.indexes[index].translation_containers);
  }
  measure.translation_containers = convert::translation_container_count();
  measure.breaches = convert::limit_breaches().breaches;
  return measure;
}

ChunkMeasure build_chunk_plan(const std::vector<char>& kept) {
  convert::build_selection(kept);
  return measure_last_build();
}

bool convert_accepts(const Options& options, int fd, ChunkMeasure& measure) {
  // A refusal is the answer here, and convert's messages are not dicfit's to show.
  ScopedMessageSink quiet(silent_sink());
  if (!convert::converts(*options.layout, options.encoding, fd)) return false;
  measure = measure_last_build();
  return true;
}

}  // namespace dicfit
