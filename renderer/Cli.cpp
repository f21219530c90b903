/*
 * Turns the arguments into one call of RunRender, RunDemo or RunInfo and an exit status. An effect
 * instance is made first, so that the help can quote the module's own ranges and defaults. The
 * options are then defined against local variables and parsed, and the parameters of the chosen
 * command are gathered into its option struct just before it runs. Parse errors and the exceptions
 * caught from a command each end as a line on stderr.
 */
#include "renderer/Cli.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "renderer/Demo.h"
#include "renderer/EffectInstance.h"
#include "renderer/Info.h"
#include "renderer/RenderJob.h"
#include "renderer/RendererError.h"

namespace tavik::renderer {
namespace {

// What each parameter option means; its range and default come from the module.
constexpr const char* kParamMeaning[] = {
    "the blur radius in pixels",
    "the spread of the legacy mode's Gaussian, in percent",
    "how many times the row and column passes run",
    "which direction is blurred last",
    "render in the legacy mode (off for a newly applied effect)",
};

// The parameter options a command shares, bound to strings so that their values are checked
// against the module's own definitions rather than by the parser.
class ParamOptions {
 public:
  // Gives the parser the addresses of this object's members, so the object has to stay in place
  // until the parse is over: values parsed later would not reach a copy. A null catalog leaves
  // ranges and defaults out of the help.
  ParamOptions(CLI::App& command, const ParamCatalog* catalog) {
    for (const EffectParamInfo& info : kEffectParams) {
      // The enum's value indexes the meanings, the value strings and the option pointers alike, so
      // the order of kParamMeaning must follow the enum.
      const auto slot = static_cast<std::size_t>(info.which);
      std::string help = std::string("\"") + info.name + "\": " + kParamMeaning[slot];
      if (catalog != nullptr && info.which != EffectParam::kLegacy) {
        const PF_ParamDef& def = catalog->Definition(info.which);
        // A popup's help reads "; one of <choices> (any case), default <choice>", any other
        // parameter's "; <range>, default <value>".
        const bool choice = def.param_type == PF_Param_POPUP;
        help += (choice ? "; one of " : "; ") + DescribeValidRange(def) +
                (choice ? " (any case)" : "") + ", default " + DescribeDefault(def);
      }
      if (info.which == EffectParam::kLegacy) {
        // The flag writes straight into legacy_, so the slot of kLegacy in options_ stays null.
        command.add_flag(info.option, legacy_, help);
      } else {
        options_[slot] = command.add_option(info.option, values_[slot], help);
      }
    }
    options_[static_cast<std::size_t>(EffectParam::kAmount)]->type_name("F");
    options_[static_cast<std::size_t>(EffectParam::kSmoothness)]->type_name("F");
    options_[static_cast<std::size_t>(EffectParam::kRepeat)]->type_name("N");
    options_[static_cast<std::size_t>(EffectParam::kBias)]->type_name("vertical|horizontal");
  }

  // Meaningful only after the parse, since it reads the counts and strings the parser filled in.
  // The values go on as typed and are checked later against the module's definitions.
  ParamRequest Request() const {
    ParamRequest request;
    request.amount = Given(EffectParam::kAmount);
    request.smoothness = Given(EffectParam::kSmoothness);
    request.repeat = Given(EffectParam::kRepeat);
    request.bias = Given(EffectParam::kBias);
    request.legacy = legacy_;
    return request;
  }

 private:
  // Goes by the option's count and not by its text, so a parameter left out becomes nullopt. It
  // must not be asked for kLegacy, whose option pointer is null.
  std::optional<std::string> Given(EffectParam which) const {
    const auto slot = static_cast<std::size_t>(which);
    return options_[slot]->count() > 0 ? std::optional<std::string>(values_[slot]) : std::nullopt;
  }

  std::string values_[kEffectParams.size()];
  CLI::Option* options_[kEffectParams.size()] = {};
  bool legacy_ = false;
};

// An instance only to describe the parameters in --help; help still works without it.
std::unique_ptr<EffectInstance> InstanceForHelp() {
  // A RendererError here costs no more than the ranges and defaults in the help. RunRender makes
  // an instance of its own, so a failure that persists is reported there, when the module is
  // really needed.
  try {
    return std::make_unique<EffectInstance>();
  } catch (const RendererError&) {
    return nullptr;
  }
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  // The catalog pointer is taken from this instance, which therefore has to live while the options
  // are being defined.
  const std::unique_ptr<EffectInstance> described = InstanceForHelp();
  const ParamCatalog* catalog = described ? &described->Catalog() : nullptr;

  CLI::App app{
      "Renders images through the Tavik Blur effect module, which blurs colour inside "
      "opaque regions only.",
      "tavikblur"};
  // Exactly one command has to be given; a line with none fails in the parse and ends with status
  // 2.
  app.require_subcommand(1);
  app.set_version_flag("--version", "tavikblur " TAVIK_VERSION);

  RenderOptions render;
  CLI::App* render_command = app.add_subcommand(
      "render", "Render an image, or a frame sequence with --frames, through the module.");
  render_command
      ->add_option("INPUT", render.input,
                   "Input image (PNG, TIFF, OpenEXR, ...); a frame pattern (#, @, %04d) "
                   "for a sequence")
      ->required();
  render_command
      ->add_option("OUTPUT", render.output,
                   "Output image, same channels and pixel format as the input")
      ->required();
  const ParamOptions render_params(*render_command, catalog);
  render_command
      ->add_option("--downsample", render.downsample,
                   "Downsample factor the render reports to the module, as a host rendering at "
                   "reduced resolution does (the image is not resized)")
      ->type_name("NUM/DEN")
      ->default_str("1/1");
  render_command->add_flag("--classic", render.classic,
                           "Render through the classic render command (8-bit and 16-bit only) "
                           "instead of smart render");
  CLI::Option* frames =
      render_command->add_option("--frames", "Frames of a sequence to render, e.g. 1-24");
  frames->type_name("FIRST-LAST");
  std::string frame_range;
  // The callback runs during the parse. The text waits in frame_range and is copied into the
  // optional render.frames only if the option was counted, whereas the callback of --chunk sets
  // its optional directly.
  frames->each([&](const std::string& value) { frame_range = value; });
  CLI::Option* chunk = render_command->add_option(
      "--chunk",
      "Render only the K-th of N contiguous chunks of --frames (the first chunks take "
      "one frame more when N does not divide them); slurm: the chunk of this Slurm "
      "array task");
  chunk->type_name("K/N|slurm");
  chunk->each([&](const std::string& value) { render.chunk = value; });
  render_command->add_flag("--stats", render.stats,
                           "Print render_ms=<milliseconds spent in the module's render command> "
                           "and the instruction set in use");

  DemoOptions demo;
  CLI::App* demo_command = app.add_subcommand(
      "demo", "Render the bundled sample and write it with a before/after picture.");
  demo_command->add_option("OUTPUT_DIR", demo.output_dir, "Folder for the files (created)")
      ->default_str(demo.output_dir);
  const ParamOptions demo_params(*demo_command, catalog);

  CLI::App* info_command = app.add_subcommand("info", "Print the effect as the module reports it.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 throws for --help and --version as well, with exit code 0, and app.exit prints their
    // text. Any other parse error is printed here instead, so that the status is 2 whichever code
    // the parser gives it.
    if (error.get_exit_code() == 0) {
      return app.exit(error);  // --help, --version
    }
    std::cerr << "tavikblur: " << error.what() << " (see tavikblur --help)\n";
    return 2;
  }

  try {
    if (render_command->parsed()) {
      // Each command has its own ParamOptions, and only those of the command that was parsed are
      // read.
      render.params = render_params.Request();
      if (frames->count() > 0) {
        render.frames = frame_range;
      }
      RunRender(render);
    } else if (demo_command->parsed()) {
      demo.params = demo_params.Request();
      RunDemo(demo);
    } else if (info_command->parsed()) {
      RunInfo(std::cout);
    }
  } catch (const RendererError& error) {
    std::cerr << "tavikblur: " << error.what() << "\n";
    // RendererError derives from std::runtime_error, so its handler has to come before the one for
    // std::exception. In the other order a UsageError would leave with 1 in place of its own
    // status 2.
    return error.ExitStatus();
  } catch (const std::exception& error) {
    std::cerr << "tavikblur: unexpected failure: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace tavik::renderer
