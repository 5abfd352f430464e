/*
 * Derives the cell-key name once; later changes to `pos` do not refresh it.
 */
#include "core/model/EntityData.h"

namespace orbix {

const std::string& EntityData::GetName() {
  if (name.empty()) name = CellKey::ToText(pos);
  return name;
}

}  // namespace orbix
