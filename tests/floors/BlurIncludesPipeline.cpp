// Must not build: blur/ sees no floor above it.
#include "pipeline/BandTable.h"
