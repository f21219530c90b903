/*
 * Defines the commands with their options and carries what was parsed into the structs the
 * commands take. MakeCommandLine creates the object, and DefineRender and ParamOptions register
 * options bound to its members. Once the caller has parsed with `app`, Collect fills in the rest.
 * Options bound directly to `render` or `demo` need no further step; where it matters whether an
 * option was given, its pointer is kept and Collect asks it for the count. The parser holds
 * addresses of members, so the object lives on the heap and stays in place.
 */
#include "renderer/cli/CommandLine.h"

#include <optional>

#include "renderer/RendererError.h"
#include "renderer/cli/PixelTypeOption.h"

namespace tavik::renderer {

// What each parameter option means; its range and default come from the module.
constexpr const char* PARAM_MEANING[] = {
    "the blur radius in pixels",
    "the spread of the legacy mode's Gaussian, in percent (with --legacy only)",
    "how many times the row and column passes run",
    "which direction is blurred last",
    "render in the legacy mode (off for a newly applied effect)",
};

// The parameter options a command shares, bound to strings so that their values are checked
// against the module's own definitions rather than by the parser.
class ParamOptions {
 public:
  // Registers the parameter options on `command`, bound to this object's own members, so it must
  // outlive the parse at the same address. Without a catalog the help gives the meanings alone.
  ParamOptions(CLI::App& command, const ParamCatalog* catalog) {
    for (const EffectParamInfo& info : EFFECT_PARAMS) {
      // One index serves PARAM_MEANING, values_ and options_, so the meanings must stand in the
      // order of the enum's values.
      const auto slot = static_cast<std::size_t>(info.which);
      std::string help = std::string("\"") + info.name + "\": " + PARAM_MEANING[slot];
      // The legacy mode is a flag with no range to describe, so its help never consults the
      // catalog.
      if (catalog != nullptr && info.which != EffectParam::LEGACY) {
        const PF_ParamDef& def = catalog->Definition(info.which);
        const bool choice = def.param_type == PF_Param_POPUP;
        // The help of a popup goes on with "; one of <choices> (any case), default <choice>", that
        // of a number with "; <range>, default <value>".
        help += (choice ? "; one of " : "; ") + DescribeValidRange(def) +
                (choice ? " (any case)" : "") + ", default " + DescribeDefault(def);
      }
      if (info.which == EffectParam::LEGACY) {
        // The key is stored without dashes, so they are added here. No option pointer is kept for
        // the flag: legacy_ alone holds the answer.
        command.add_flag(std::string("--") + info.key, legacy_, help)->group("Effect");
      } else {
        options_[slot] =
            command.add_option(std::string("--") + info.key, values_[slot], help)->group("Effect");
      }
    }
    // These four pointers are set in the loop above, so each of the four parameters needs its
    // entry in EFFECT_PARAMS; without it the pointer would still be null here.
    options_[static_cast<std::size_t>(EffectParam::AMOUNT)]->type_name("F");
    options_[static_cast<std::size_t>(EffectParam::SMOOTHNESS)]->type_name("F");
    options_[static_cast<std::size_t>(EffectParam::REPEAT)]->type_name("N");
    options_[static_cast<std::size_t>(EffectParam::BIAS)]->type_name("vertical|horizontal");
  }

  // To be called after the parse. A parameter the user left out stays nullopt, and one that was
  // given is passed on as the text typed.
  ParamRequest Request() const {
    ParamRequest request;
    request.amount = Given(EffectParam::AMOUNT);
    request.smoothness = Given(EffectParam::SMOOTHNESS);
    request.repeat = Given(EffectParam::REPEAT);
    request.bias = Given(EffectParam::BIAS);
    request.legacy = legacy_;
    return request;
  }

 private:
  // Tells a missing option by its count, not by an empty string. It does not work for LEGACY,
  // whose slot in options_ is null.
  std::optional<std::string> Given(EffectParam which) const {
    const auto slot = static_cast<std::size_t>(which);
    return options_[slot]->count() > 0 ? std::optional<std::string>(values_[slot]) : std::nullopt;
  }

  std::string values_[EFFECT_PARAMS.size()];
  CLI::Option* options_[EFFECT_PARAMS.size()] = {};
  bool legacy_ = false;
};

// Constructor and destructor are defined here because ParamOptions is complete at this point. The
// header only declares the class, and a unique_ptr cannot delete an incomplete type.
CommandLine::CommandLine() = default;
CommandLine::~CommandLine() = default;

namespace {

// The same test as ParamOptions::Given, for any bound value. It too makes sense only after the
// parse, when the count is known.
template <typename Value>
std::optional<Value> IfGiven(const CLI::Option* option, const Value& value) {
  return option->count() > 0 ? std::optional<Value>(value) : std::nullopt;
}

// Binds the options to members of `line`, which must therefore already be where it will stay.
// Pointers to options are stored in `line` only where Collect has to ask whether the option was
// given.
void DefineRender(CommandLine& line, const ParamCatalog* catalog) {
  RenderOptions& render = line.render;
  CLI::App* command = line.app.add_subcommand(
      "render",
      "Render images, frame sequences (shot.#.exr) or a batch into a folder through the module.");
  line.render_command = command;
  // Inputs and output arrive in one list, because only after the parse is it known whether -o was
  // used and so what the last name means. Collect splits them. TakeAll replaces the TakeLast
  // default set in MakeCommandLine, since every name counts here.
  command
      ->add_option("FILES", line.render_files,
                   "INPUT... OUTPUT: images (OpenEXR, TIFF, PNG, ...) or frame patterns (#, @, "
                   "%04d, shot.1-10#.exr); several inputs, or an OUTPUT folder, write each "
                   "input's name into that folder")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->type_name("INPUT... OUTPUT");
  // Writes render.output directly, but the pointer is kept as well: its count tells Collect
  // whether the last of FILES is the output or one more input.
  line.output_option = command->add_option(
      "-o,--output", render.output,
      "OUTPUT, the file or folder written (then every FILE is an input). It keeps the input's "
      "parts, channels, per-channel pixel types, compression, tiles, windows and metadata; float "
      "results written to half channels are rounded by OpenImageIO");
  line.output_option->type_name("OUTPUT");

  command->add_flag("-v,--verbose", line.verbose, "List every file written on stdout");
  // Can be given together with --verbose; Collect settles which of them wins.
  command->add_flag("-q,--quiet", line.quiet, "Print errors only");
  command->add_flag("-n,--dry-run", render.dry_run,
                    "Run every check a render runs before it renders, refusing the same way, "
                    "and print what would be rendered where; write nothing");

  // Repeating -d adds to the list instead of replacing the earlier value. The entries stay plain
  // text until Collect hands them to ParsePixelTypes.
  command
      ->add_option("-d", line.types,
                   "Pixel type of the output's channels: uint8, uint16, half or float for every "
                   "channel, CHANNEL=TYPE for one (-d id=float; repeat it for others); as in "
                   "oiiotool, a format without a type asked for stores the nearest it has "
                   "(uint8 into OpenEXR as half), with a warning")
      ->type_name("TYPE|CHANNEL=TYPE")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->group("Output");
  line.compression_option =
      command
          ->add_option("--compression", line.compression,
                       "Output compression, e.g. zip, piz, dwaa:45, lzw, jpeg:90 (default: the "
                       "input's, at its level: an OpenEXR file's DWA level, a JPEG's quality)")
          ->type_name("NAME")
          ->group("Output");
  command
      ->add_flag("--no-clobber", render.no_clobber,
                 "Skip outputs that already exist (resumes a render)")
      ->group("Output");

  line.ch_option = command
                       ->add_option("--ch", line.ch,
                                    "Colour channels to render: three (R,G,B) or one grey (Y); "
                                    "default the file's R,G,B, else Y")
                       ->type_name("NAMES")
                       ->group("Channels");
  line.alpha_option =
      command->add_option("--alpha", line.alpha, "Alpha channel (default: the file's alpha)")
          ->type_name("NAME")
          ->group("Channels");
  // default_str only changes what the help shows. Without the option the bound member keeps the
  // value it was initialised with, so the two have to be changed together; the same goes for the
  // other options here with a default_str.
  command
      ->add_option("--alpha-mode", render.alpha_mode,
                   "How colour is stored: premultiplied (divided by alpha before the blur and "
                   "multiplied after), straight, or auto (OpenEXR and associated TIFF "
                   "premultiplied, others straight)")
      ->type_name("auto|straight|premultiplied")
      ->default_str("auto")
      ->group("Channels");
  command
      ->add_option("--fixnan", render.fixnan,
                   "NaN and infinite colour in the regions blurred, which the blur would spread: "
                   "none (keep them, with a warning), black (0) or box3 (the mean of the finite "
                   "values around), replaced before the blur as oiiotool's --fixnan does")
      ->type_name("none|black|box3")
      ->default_str("none")
      ->group("Channels");
  // Bound to a string because the value may be a number or a name; which of them it is gets
  // decided after the parse.
  line.subimage_option = command
                             ->add_option("--subimage", line.subimage,
                                          "Part to render of a multi-part file, by number (0 "
                                          "is the first) or name (default: the first with "
                                          "colour channels); the others are copied. Digits are "
                                          "a number, as in oiiotool")
                             ->type_name("N|NAME")
                             ->group("Channels");
  line.view_option = command
                         ->add_option("--view", line.view,
                                      "View to render of a stereo or multi-view file (left, "
                                      "right, ...); the others are copied unchanged. A file of "
                                      "several views needs it, unless --ch or --subimage pick "
                                      "the channels")
                         ->type_name("NAME")
                         ->group("Channels");

  line.frames_option =
      command
          ->add_option("--frames", line.frames,
                       "Frames of a sequence: 1-24, 1-24x2, 1,5,9, -5--1 (default: as written in "
                       "the name, else every frame on disk)")
          ->type_name("LIST")
          ->group("Sequences");
  line.chunk_option =
      command
          ->add_option("--chunk", line.chunk,
                       "Render only the K-th of N contiguous chunks of the frames of --frames or "
                       "the name (the first chunks take one frame more when N does not divide "
                       "them; a chunk past the last frame renders nothing); slurm: the chunk of "
                       "this Slurm array task")
          ->type_name("K/N|slurm")
          ->group("Sequences");
  command
      ->add_flag(
          "--skip-bad-frames", render.skip_bad_frames,
          "Go on past a frame that is missing or cannot be read or written; list it at the end")
      ->group("Sequences");
  command
      ->add_flag("--wildcardoff", render.wildcard_off,
                 "Read '#', '@' and '%' in names as plain characters, not frame numbers")
      ->group("Sequences");

  // The render command gets a ParamOptions of its own, on the heap, because the parser keeps
  // pointers into it until the parse is done.
  line.render_params = std::make_unique<ParamOptions>(*command, catalog);

  command
      ->add_option("--downsample", render.downsample,
                   "Downsample factor the render reports to the module, as a host rendering at "
                   "reduced resolution does (the image is not resized)")
      ->type_name("NUM/DEN")
      ->default_str("1/1")
      ->group("Advanced");
  command
      ->add_flag("--classic", render.classic,
                 "Render through the classic render command (8-bit and 16-bit only) instead of "
                 "smart render")
      ->group("Advanced");
  command
      ->add_flag("--stats", render.stats,
                 "Print where the time went on stdout: read_ms, setup_ms (the host's worlds and "
                 "pre-render), render_ms (the module's render command alone), of it "
                 "render_copy_ms (the host's world copy) and render_buffers_ms (the module on "
                 "its buffers: copy-in, passes, write-back), store_ms, write_ms; then "
                 "peak_memory_mb and the instruction set in use")
      ->group("Advanced");
  command
      ->add_option("--threads", render.threads,
                   "Threads OpenImageIO and OpenEXR read and write files with, 1 to 256 (0: "
                   "their default, one per core); the effect's own render is not affected")
      ->type_name("N")
      ->default_str("0")
      ->group("Advanced");
}

}  // namespace

// Runs after app.parse and fills only the struct of the command that was parsed. With `info`, or
// with no command at all, it changes nothing.
void CommandLine::Collect() {
  if (render_command->parsed()) {
    render.params = render_params->Request();
    // From here on each optional is set only if its option was on the command line, so later code
    // can tell a missing option from one with a value.
    render.frames = IfGiven(frames_option, frames);
    render.chunk = IfGiven(chunk_option, chunk);
    render.subimage = IfGiven(subimage_option, subimage);
    render.view = IfGiven(view_option, view);
    render.output_request.types = ParsePixelTypes(types);
    render.output_request.compression = IfGiven(compression_option, compression);
    // The one --no-clobber flag is kept in two places: render.no_clobber, where the parser put it,
    // and the output request.
    render.output_request.keep_existing = render.no_clobber;
    render.channels.colour = IfGiven(ch_option, ch);
    render.channels.alpha = IfGiven(alpha_option, alpha);
    // Quiet wins when both -q and -v are given.
    render.verbosity = quiet ? Verbosity::QUIET : verbose ? Verbosity::VERBOSE : Verbosity::NORMAL;
    render.inputs = render_files;
    // Without -o the last name is the output: "a.exr b.exr out" gives the inputs a.exr and b.exr
    // and the output out. With "-o out a.exr b.exr" both files are inputs and the list stays
    // whole.
    if (output_option->count() == 0) {
      // A single name counts as an input that lacks its output, so the message differs from the
      // one for no names at all. The check also guarantees that back() and pop_back() below have
      // an element and leave at least one input.
      if (render_files.size() < 2) {
        throw UsageError(render_files.empty() ? "render: INPUT and OUTPUT are required"
                                              : "render: OUTPUT is required after INPUT");
      }
      render.output = render.inputs.back();
      render.inputs.pop_back();
    } else if (render_files.empty()) {
      throw UsageError("render: INPUT is required");
    }
  }
  if (demo_command->parsed()) {
    demo.params = demo_params->Request();
  }
}

// Only defines the command line. The caller still has to parse with `app` and then call Collect.
// `catalog` is used for the help texts and may be null.
std::unique_ptr<CommandLine> MakeCommandLine(const ParamCatalog* catalog) {
  auto line = std::make_unique<CommandLine>();
  CLI::App& app = line->app;
  // As in oiiotool, an option given twice takes its last value.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // At most one command, but none is accepted too, so a line with only --generate parses. The
  // caller has to handle the case in which no command was parsed.
  app.require_subcommand(0, 1);
  app.set_version_flag("--version", "tavikblur " TAVIK_VERSION);
  app.add_option("--generate", line->generate, "")->group("");

  // Subcommands take over the option defaults of `app` at the moment they are created, so this
  // call and the ones below must come after the TakeLast policy is set.
  DefineRender(*line, catalog);

  line->demo_command = app.add_subcommand(
      "demo", "Render the bundled sample and write it with a before/after picture.");
  line->demo_command
      ->add_option("OUTPUT_DIR", line->demo.output_dir, "Folder for the files (created)")
      ->type_name("OUTPUT_DIR")
      ->default_str(line->demo.output_dir);
  // Separate from the parameters of render, so that each command counts and stores its own
  // options.
  line->demo_params = std::make_unique<ParamOptions>(*line->demo_command, catalog);

  line->info_command = app.add_subcommand("info", "Print the effect as the module reports it.");
  return line;
}

}  // namespace tavik::renderer
