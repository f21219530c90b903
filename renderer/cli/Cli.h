// tavikblur's main: parses the command line and runs one command.
#pragma once

namespace tavik::renderer {

// Answers the exit status: 0 on success; on failure a one-line message on stderr and 2 for a
// command line that asks for something not allowed, 1 for a file or the module failing.
int RunCommandLine(int argc, char** argv);

}  // namespace tavik::renderer
