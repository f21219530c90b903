// Traps: every slot of a function table that the module has no business calling holds a function
// of its own, named "<table>+<offset>", whose call the current host notes as a problem.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "rawhost/RecordBytes.h"

namespace tavik::rawhost {

// A table of `size` bytes whose slots below `functions_end` all hold traps, but for the data
// members at `data`. The host writes the functions the module may call over their traps.
Bytes TrappedTable(const char* name, std::size_t size, std::size_t functions_end,
                   std::initializer_list<std::size_t> data = {});

}  // namespace tavik::rawhost
