// Must not build: pipeline/ never includes host/.
#include "host/EntryPoint.h"
