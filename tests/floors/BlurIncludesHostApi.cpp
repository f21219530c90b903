// Must not build: blur/ knows no host.
#include "TavikHostApi.h"
