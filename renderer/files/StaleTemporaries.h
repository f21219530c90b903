// Temporary files a render left beside its outputs when it was killed (SIGKILL, a node lost): the
// next render of the same outputs reports them, and removes those whose process has ended.
#pragma once

#include <string>
#include <vector>

namespace tavik::renderer {

// One line for each temporary file of `outputs` found on disk (without "tavikblur: "); those of
// processes that have ended on this machine are removed unless `dry_run`.
std::vector<std::string> ClearStaleTemporaries(const std::vector<std::string>& outputs,
                                               bool dry_run);

}  // namespace tavik::renderer
