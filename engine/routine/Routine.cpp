#include "engine/routine/Routine.h"

#include "engine/log/Log.h"

namespace orbix {

void Routine::promise_type::unhandled_exception() noexcept {
  // Exceptions stop at the routine: it ends here and whoever awaited it goes on.
  failed = true;
  Log::Error("[Routine] an exception escaped a routine; the routine ends");
}

}  // namespace orbix
