// The command line of tavikblur, defined in one place: the commands render, demo and info with
// their options, bound to the option structs they fill. The help, the man page and the shell
// completions are all made from these definitions.
#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "renderer/commands/Demo.h"
#include "renderer/commands/RenderJob.h"
#include "renderer/module/RunnerNames.h"

namespace tavik::renderer {

class ParamOptions;

struct CommandLine {
  CommandLine();
  ~CommandLine();

  CLI::App app{
      "Renders images through the Tavik Blur effect module, which blurs colour inside "
      "opaque regions only.",
      "tavikblur"};
  CLI::App* render_command = nullptr;
  CLI::App* demo_command = nullptr;
  CLI::App* info_command = nullptr;
  std::string generate;  // hidden: "man", "bash" or "zsh" prints that file

  RenderOptions render;
  DemoOptions demo;

  // Fills `render` and `demo` with what the parse left in the options; throws UsageError for a
  // combination the parser cannot check (no OUTPUT).
  void Collect();

  std::unique_ptr<ParamOptions> render_params;
  std::unique_ptr<ParamOptions> demo_params;
  std::vector<std::string> render_files;
  CLI::Option* output_option = nullptr;
  CLI::Option* frames_option = nullptr;
  CLI::Option* chunk_option = nullptr;
  CLI::Option* subimage_option = nullptr;
  CLI::Option* view_option = nullptr;
  CLI::Option* compression_option = nullptr;
  CLI::Option* ch_option = nullptr;
  CLI::Option* alpha_option = nullptr;
  std::string subimage;
  std::string frames;
  std::string view;
  std::string chunk;
  std::vector<std::string> types;  // every -d, in order
  std::string compression;
  std::string ch;
  std::string alpha;
  bool verbose = false;
  bool quiet = false;
};

// The command line with the parameter ranges and defaults of `catalog` in its help (none when
// the module could not be set up).
std::unique_ptr<CommandLine> MakeCommandLine(const ParamCatalog* catalog);

}  // namespace tavik::renderer
