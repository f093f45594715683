#pragma once
#include <cstdint>

#include "document/edit_change.h"

namespace vorn {

// The refresh mask (UPDATE_ bits) of the views and windows that show a
// change, for a set of TEditChange bits; 0 for kChangeNone.
uint32_t RefreshForChange(uint32_t changes);

}  // namespace vorn
