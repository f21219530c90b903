// The command line of tavikblur: render, demo and info, each with --help.
#pragma once

namespace tavik::renderer {

// Parses and runs one command. Answers the exit status: 0 on success; on failure a one-line
// message on stderr and 2 for a command line that asks for something not allowed, 1 for a file
// or the module failing.
int RunCommandLine(int argc, char** argv);

}  // namespace tavik::renderer
