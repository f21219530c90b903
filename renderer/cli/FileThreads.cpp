/*
 * Reads the --threads value and hands it to OpenImageIO's process-wide attributes, with 0 meaning
 * that they are not touched.
 */
#include "renderer/cli/FileThreads.h"

#include <OpenImageIO/imageio.h>

#include <cstdlib>

#include "renderer/RendererError.h"

namespace tavik::renderer {

int ParseFileThreads(const std::string& text) {
  // Nine digits at most fit even a 32-bit long, so strtol cannot overflow here. Malformed text
  // such as "" or "+4" becomes -1 and is refused by the range check.
  const bool digits = !text.empty() && text.size() <= 9 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  const long value = digits ? std::strtol(text.c_str(), nullptr, 10) : -1;
  if (value < 0 || value > MAX_FILE_THREADS) {
    throw UsageError("--threads: '" + text + "' is not allowed; use a whole number from 1 to " +
                     std::to_string(MAX_FILE_THREADS) + ", or 0 for OpenImageIO's default");
  }
  return static_cast<int>(value);
}

void LimitFileThreads(int count) {
  if (count == 0) {
    return;
  }
  OIIO::attribute("threads", count);
  OIIO::attribute("exr_threads", count);
}

}  // namespace tavik::renderer
