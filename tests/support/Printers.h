// GoogleTest printers for the module's and the in-process host's types that parameterise tests, so
// a failing case names its values rather than printing their bytes. Each printer sits in its
// type's namespace, where GoogleTest looks for it.
#pragma once

#include <ostream>

#include "blur/PassSet.h"
#include "inprocess_host/HostWorld.h"

namespace tavik {

void PrintTo(PassLevel level, std::ostream* os);

}  // namespace tavik

namespace tavik::inprocess {

void PrintTo(PixelDepth depth, std::ostream* os);
void PrintTo(RowOrder order, std::ostream* os);
void PrintTo(const WorldShape& shape, std::ostream* os);

}  // namespace tavik::inprocess
