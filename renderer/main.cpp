// tavikblur: the effect module's host on any machine.
#include "renderer/cli/Cli.h"

int main(int argc, char** argv) { return tavik::renderer::RunCommandLine(argc, argv); }
