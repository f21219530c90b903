// --threads: how many threads OpenImageIO and OpenEXR read and write files with. The module's
// own band team is not affected.
#pragma once

#include <string>

namespace tavik::renderer {

// More threads than this only cost memory and start-up time.
constexpr int MAX_FILE_THREADS = 256;

// A whole number from 0 (OpenImageIO's default) to MAX_FILE_THREADS. Throws UsageError naming
// the value and what is allowed.
int ParseFileThreads(const std::string& text);

// Bounds OpenImageIO's and OpenEXR's threads to `count`; 0 leaves their defaults.
void LimitFileThreads(int count);

}  // namespace tavik::renderer
