// Planning for dicpack: its input loaded by dicpack's own phases, every limit of its files
// measured, and the fit that drops what would stop or overflow it.
#include "dicfit/legacy_plan.h"

#include "common/message.h"

namespace dicfit {

int plan_for_dicpack(const Options&, const InputText&, const PriorityList*) {
  emit_message("dicfit: --legacy is not ready yet\n");
  return 2;
}

}  // namespace dicfit
