// The man page and the bash and zsh completions, written from the command line's own option
// definitions so that they never drift from --help. The build runs `tavikblur --generate KIND`.
#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>

namespace tavik::renderer {

// `kind`: "man", "bash" or "zsh". Throws UsageError for any other.
void WriteGenerated(const CLI::App& app, const std::string& kind, std::ostream& out);

}  // namespace tavik::renderer
