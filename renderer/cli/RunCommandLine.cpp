/*
 * Runs the program from argument parsing to exit status. RunCommandLine builds the CommandLine,
 * lets CLI11 parse the arguments, and then either writes a generated page or runs the one command
 * that was parsed. When parsing fails, UnknownName goes over the raw arguments again to find a
 * mistyped command or option and suggest a close one; otherwise the parser's own message is used.
 * Exceptions from the commands end here, each turned into a line on stderr and an exit status.
 */
#include <iostream>
#include <memory>
#include <string>

#include "renderer/RendererError.h"
#include "renderer/cli/Cli.h"
#include "renderer/cli/CommandLine.h"
#include "renderer/cli/ManualPages.h"
#include "renderer/cli/Suggestion.h"
#include "renderer/commands/Info.h"
#include "renderer/module/RunnerNames.h"

namespace tavik::renderer {
namespace {

// An instance only to describe the parameters in --help; help still works without it.
std::unique_ptr<EffectInstance> InstanceForHelp() {
  try {
    return std::make_unique<EffectInstance>();
  } catch (const RunnerError&) {
    return nullptr;
  }
}

std::vector<std::string> CommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* command : app.get_subcommands({})) {
    names.push_back(command->get_name());
  }
  return names;
}

std::vector<std::string> OptionNames(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    for (const std::string& name : option->get_snames()) names.push_back("-" + name);
  }
  return names;
}

// Adds nothing when ClosestName finds no candidate near enough, so the message still reads whole.
std::string DidYouMean(const std::string& given, const std::vector<std::string>& candidates) {
  const std::optional<std::string> closest = ClosestName(given, candidates);
  return closest ? "; did you mean '" + *closest + "'?" : "";
}

// The parser's complaint about a name it does not know, as a message naming the closest one.
std::optional<std::string> UnknownName(const CommandLine& line, int argc, char** argv) {
  // Stays null when the parser recognised no command; options are then looked up among those of
  // the program itself.
  const CLI::App* command = nullptr;
  for (const CLI::App* candidate : line.app.get_subcommands({})) {
    if (candidate->parsed()) command = candidate;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // With no command parsed, the first word without a dash is taken as the attempted command. If
    // it is a known name after all, the complaint is about something else and the parser's message
    // is left to stand.
    if (command == nullptr && !arg.empty() && arg[0] != '-') {
      const std::vector<std::string> commands = CommandNames(line.app);
      if (std::find(commands.begin(), commands.end(), arg) == commands.end()) {
        return "unknown command '" + arg + "'" + DidYouMean(arg, commands) +
               " (commands: render, demo, info)";
      }
      return std::nullopt;
    }
    if (arg.size() > 1 && arg[0] == '-' && arg != "--") {
      // Only the part before '=' is compared, so "--frames=1-48" is looked up as "--frames".
      const std::string name = arg.substr(0, arg.find('='));
      const CLI::App& scope = command != nullptr ? *command : line.app;
      const std::vector<std::string> names = OptionNames(scope);
      if (std::find(names.begin(), names.end(), name) == names.end() &&
          std::find_if(names.begin(), names.end(), [&](const std::string& known) {
            return known.size() == 2 && name.rfind(known, 0) == 0;  // "-dhalf"
          }) == names.end()) {
        return "unknown option '" + name + "'" + DidYouMean(name, names);
      }
    }
  }
  return std::nullopt;
}

// Points to the help of the command the user gave, where the option and its values are.
int Usage(const std::string& message, const CommandLine& line) {
  // The general help is named unless a command was parsed; after "render" the message points to
  // "tavikblur render --help".
  std::string help = "tavikblur --help";
  for (const CLI::App* command : line.app.get_subcommands({})) {
    if (command->parsed()) help = "tavikblur " + command->get_name() + " --help";
  }
  std::cerr << "tavikblur: " << message << " (see " << help << ")\n";
  return 2;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  // Declared before `line`, so it is destroyed after it: the command line is built with a pointer
  // into this instance's catalog.
  const std::unique_ptr<EffectInstance> described = InstanceForHelp();
  const std::unique_ptr<CommandLine> line =
      MakeCommandLine(described ? &described->Catalog() : nullptr);

  try {
    line->app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 also throws for a request for help or the version, with exit code 0. That is no error,
    // so CLI11 prints the text itself.
    if (error.get_exit_code() == 0) {
      return line->app.exit(error);  // --help, --version
    }
    const std::optional<std::string> unknown = UnknownName(*line, argc, argv);
    return Usage(unknown ? *unknown : error.what(), *line);
  }

  try {
    // Tested first, so --generate takes precedence over a command given with it.
    if (!line->generate.empty()) {
      WriteGenerated(line->app, line->generate, std::cout);
    } else if (line->render_command->parsed()) {
      line->Collect();
      RunRender(line->render);
    } else if (line->demo_command->parsed()) {
      line->Collect();
      RunDemo(line->demo);
    } else if (line->info_command->parsed()) {
      RunInfo(std::cout);
    } else {
      return Usage("a command is required: render, demo or info", *line);
    }
  } catch (const UsageError& error) {
    // Commands throw UsageError too, for instance when ApplyParamRequest refuses a value, and get
    // the same help pointer and status 2 as a parse error.
    return Usage(error.what(), *line);
  } catch (const RendererError& error) {
    std::cerr << "tavikblur: " << error.what() << "\n";
    return error.ExitStatus();
  } catch (const RunnerError& error) {
    std::cerr << "tavikblur: " << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "tavikblur: unexpected failure: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace tavik::renderer
