// The accepted entries of a loaded text as the fit weighs them, and the translation containers
// that a choice of them fills.
#include "dicfit/fit_entries.h"

#include <algorithm>

namespace dicfit {

TranslationPacking pack_translations(const FitEntries& entries, const std::vector<char>& kept) {
  TranslationPacking packing;
  int64_t container = -1;  // the container being filled, and its fill
  int64_t fill = 0;
  int64_t base[IndexCount];
  for (int64_t& number : base) number = -1;
  for (size_t e = 0; e < entries.size(); ++e) {
    if (!kept[e]) continue;
    const FitEntry& entry = entries[e];
    if (container < 0 || !translation_fits_container(fill, entry.translation)) {
      container += 1;
      fill = 0;
    }
    fill += entry.translation;
    int index = entry.index;
    if (base[index] < 0) base[index] = container;
    packing.bytes[index] += entry.translation;
    packing.spans[index] = static_cast<uint32_t>(container - base[index] + 1);
    if (packing.spans[index] > MaxContainerDelta + 1) packing.index_excess[index] += entry.translation;
    if (container >= static_cast<int64_t>(MaxTranslationContainers)) packing.excess += entry.translation;
  }
  packing.containers = static_cast<size_t>(container + 1);
  int64_t unfilled = static_cast<int64_t>(MaxTranslationContainers) - (container + 1);
  packing.free_bytes =
      std::max<int64_t>(0, unfilled * MaxContainerSize + (container < 0 ? 0 : MaxContainerSize - fill));
  return packing;
}

}  // namespace dicfit
