/*
 * Writes a troff man page, a bash completion script or a zsh completion script to a stream by
 * walking the CLI11 definitions of the program's subcommands and their options. WriteGenerated
 * picks the writer by kind, and each writer asks VisibleOptions which options to show and
 * Spellings how they are typed. Text taken from the definitions has to be escaped for the format
 * it lands in, by Roff for troff and ZshQuote for zsh, while the fixed text is typed with its
 * escapes already in place.
 */
#include "renderer/cli/ManualPages.h"

#include <vector>

#include "renderer/RendererError.h"

namespace tavik::renderer {
namespace {

// CLI11 hides an option from help when its group is empty, and the same rule is followed here.
// Options without a dashed name are left out too; WriteMan lists positionals itself, by their type
// name.
std::vector<const CLI::Option*> VisibleOptions(const CLI::App& command) {
  std::vector<const CLI::Option*> options;
  for (const CLI::Option* option : command.get_options()) {
    if (!option->get_group().empty() && option->nonpositional()) {
      options.push_back(option);
    }
  }
  return options;
}

// CLI11 stores names without their dashes, so they are put back here, short names ahead of long
// ones.
std::vector<std::string> Spellings(const CLI::Option* option) {
  std::vector<std::string> names;
  for (const std::string& name : option->get_snames()) names.push_back("-" + name);
  for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  return names;
}

// troff takes a leading '.' or '\'' as a request, and '\' and '-' need escapes.
std::string Roff(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '\\') {
      escaped += "\\e";
    } else if (c == '-') {
      escaped += "\\-";
    } else {
      escaped += c;
    }
  }
  // The loop leaves '.' and '\'' as they are, so the first character still shows whether a guard
  // is needed: ".exr" becomes "\&.exr", where \& prints nothing. Adding the guard after the loop
  // keeps its backslash from being escaped itself.
  if (!escaped.empty() && (escaped[0] == '.' || escaped[0] == '\'')) {
    escaped.insert(0, "\\&");
  }
  return escaped;
}

// Headings, prose and examples are fixed text already in troff form, so they bypass Roff; a hyphen
// typed there needs its own backslash. Synopsis and option sections come from the definitions.
void WriteMan(const CLI::App& app, std::ostream& out) {
  out << ".TH TAVIKBLUR 1 \"\" \"tavikblur\" \"User Commands\"\n"
      << ".SH NAME\ntavikblur \\- " << Roff(app.get_description()) << "\n"
      << ".SH SYNOPSIS\n";
  // The empty filter makes CLI11 return every subcommand; the overload without an argument would
  // return only those parsed on this run.
  for (const CLI::App* command : app.get_subcommands({})) {
    out << ".B tavikblur " << command->get_name() << "\n[\\fIOPTIONS\\fR]";
    for (const CLI::Option* option : command->get_options()) {
      if (option->get_positional()) out << " \\fI" << Roff(option->get_type_name()) << "\\fR";
    }
    out << "\n.br\n";
  }
  out << ".SH DESCRIPTION\n"
      << "Blurs the colour of images inside their opaque regions only, through the Tavik Blur "
         "effect module driven as its host drives it. Files come back as they went in (parts, "
         "channel names and types, compression, windows, metadata); each is written under a "
         "hidden temporary name, read back, and moved into place only when whole.\n"
      << ".PP\nAnother format converts as oiiotool converts it: a format without a data window "
         "(PNG, JPEG, TIFF, ...) gets the display window, overscan cropped and a smaller data "
         "window padded with transparent black. What the format would lose (alpha, depth "
         "channels, channel names, parts, part names, mixed pixel types) is refused before "
         "anything renders, naming a format that keeps it; \\fB\\-n\\fR runs the same checks "
         "and refuses the same way.\n"
      << ".SH EXAMPLES\n"
      << ".TP\ntavikblur render in.png out.png \\-\\-amount 12\nOne image.\n"
      << ".TP\ntavikblur render shot.#.exr blurred.#.exr \\-\\-frames 1\\-48\n"
         "Frames 1 to 48 of a sequence.\n"
      << ".TP\ntavikblur render a.exr b.exr c.tif \\-o out/\nA batch into a folder.\n"
      << ".TP\ntavikblur render shot.exr out.exr \\-\\-subimage beauty \\-d half \\-d id=float\n"
         "The part named beauty, every channel written as half but the ID channel, kept float.\n"
      << ".TP\ntavikblur render shot.#.exr out.#.exr \\-\\-frames 1\\-1000 \\-\\-chunk 2/4\n"
         "The second of four chunks (frames 251 to 500), as one task of an array job.\n"
      << ".TP\ntavikblur render shot.#.exr out.#.exr \\-\\-frames 1\\-1000 \\-\\-chunk slurm "
         "\\-\\-no\\-clobber\nThe chunk of this Slurm array task, keeping frames already "
         "written.\n";
  for (const CLI::App* command : app.get_subcommands({})) {
    out << ".SH " << Roff(command->get_name()) << "\n" << Roff(command->get_description()) << "\n";
    for (const CLI::Option* option : command->get_options()) {
      if (option->get_positional()) {
        out << ".TP\n.I " << Roff(option->get_type_name()) << "\n"
            << Roff(option->get_description()) << "\n";
      }
    }
    // A heading is written whenever the group changes from one option to the next, so options of
    // one group must be registered together: groups A, A, B, A would give the headings A, B, A.
    // VisibleOptions drops empty groups, so the first option always gets a heading.
    std::string group;
    for (const CLI::Option* option : VisibleOptions(*command)) {
      if (option->get_group() != group) {
        group = option->get_group();
        out << ".SS " << Roff(group) << "\n";
      }
      std::string names;
      for (const std::string& name : Spellings(option)) {
        // The bold markers go around Roff's result. Passed through Roff, their backslashes would
        // be escaped and \fB would show up as text.
        names += (names.empty() ? "" : ", ") + ("\\fB" + Roff(name) + "\\fR");
      }
      out << ".TP\n" << names;
      // A type size of 0 marks a flag, which takes no value and so shows no placeholder.
      if (option->get_type_size() != 0 && !option->get_type_name().empty()) {
        out << " \\fI" << Roff(option->get_type_name()) << "\\fR";
      }
      out << "\n" << Roff(option->get_description()) << "\n";
    }
  }
  // These statuses are typed by hand and must be kept in step with RunCommandLine, where Usage
  // returns 2, a RunnerError or an unexpected exception returns 1, and a RendererError brings its
  // own status.
  out << ".SH EXIT STATUS\n"
      << ".TP\n0\nEvery image was written, read back whole.\n"
      << ".TP\n1\nA file could not be read or written (the system's reason is given: no space "
         "left, quota, file too large), or the module failed; with \\fB\\-\\-skip\\-bad\\-frames"
         "\\fR, some frames failed and are listed.\n"
      << ".TP\n2\nThe command line asks for something not allowed.\n"
      << ".TP\n130\nStopped by Ctrl-C (SIGINT); the frames already written are whole, no partial "
         "file is left.\n"
      << ".TP\n143\nTerminated (SIGTERM, e.g. a cancelled cluster job); as for 130.\n"
      << ".SH ENVIRONMENT\n"
      << ".TP\nSLURM_ARRAY_TASK_ID, SLURM_ARRAY_TASK_MIN, SLURM_ARRAY_TASK_STEP, "
         "SLURM_ARRAY_TASK_COUNT\nRead by \\fB\\-\\-chunk slurm\\fR: the task's chunk and the "
         "number of chunks, whatever number the array starts at.\n"
      << ".TP\nTAVIK_PASSES\nplain, avx2 or avx512: forces the passes' instruction set.\n"
      << ".SH SEE ALSO\n.BR oiiotool (1),\n.BR sbatch (1)\n";
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// The script completes the first word after the program name from the commands, --help and
// --version. Later words depend on the command in COMP_WORDS[1]: a word starting with a dash is
// completed from that command's options, any other as a file name. compgen -W splits its list at
// spaces, which is why Joined puts one between names.
void WriteBash(const CLI::App& app, std::ostream& out) {
  std::vector<std::string> commands;
  for (const CLI::App* command : app.get_subcommands({})) commands.push_back(command->get_name());
  out << "# bash completion for tavikblur\n_tavikblur() {\n"
      << "  local cur=\"${COMP_WORDS[COMP_CWORD]}\" command=\"${COMP_WORDS[1]}\"\n"
      << "  if [[ $COMP_CWORD -eq 1 ]]; then\n"
      << "    COMPREPLY=($(compgen -W \"" << Joined(commands)
      << " --help --version\" -- \"$cur\"))\n"
      << "    return\n  fi\n  case \"$command\" in\n";
  for (const CLI::App* command : app.get_subcommands({})) {
    std::vector<std::string> names{"--help"};
    for (const CLI::Option* option : VisibleOptions(*command)) {
      for (const std::string& name : Spellings(option)) names.push_back(name);
    }
    out << "    " << command->get_name() << ")\n"
        << "      if [[ $cur == -* ]]; then\n"
        << "        COMPREPLY=($(compgen -W \"" << Joined(names) << "\" -- \"$cur\"))\n"
        << "      else\n        COMPREPLY=($(compgen -f -- \"$cur\"))\n      fi\n      ;;\n";
  }
  out << "  esac\n}\ncomplete -o filenames -F _tavikblur tavikblur\n";
}

// The result is placed inside a single-quoted zsh string, so a quote becomes '\'', which closes
// the string, adds a literal quote and opens it again. Brackets and colons get a backslash because
// _arguments uses them to delimit the description and the fields of a specification: "ratio 1:2"
// becomes "ratio 1\:2".
std::string ZshQuote(const std::string& text) {
  std::string quoted;
  for (const char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else if (c == '[' || c == ']') {
      quoted += std::string("\\") + c;
    } else if (c == ':') {
      quoted += "\\:";
    } else {
      quoted += c;
    }
  }
  return quoted;
}

// zsh counts the program itself as word 1, so CURRENT == 2 is the same position as COMP_CWORD 1 in
// the bash script.
void WriteZsh(const CLI::App& app, std::ostream& out) {
  out << "#compdef tavikblur\n_tavikblur() {\n  local -a commands\n  commands=(\n";
  for (const CLI::App* command : app.get_subcommands({})) {
    out << "    '" << command->get_name() << ":" << ZshQuote(command->get_description()) << "'\n";
  }
  out << "  )\n  if (( CURRENT == 2 )); then\n    _describe command commands\n    return\n  fi\n"
      << "  case $words[2] in\n";
  for (const CLI::App* command : app.get_subcommands({})) {
    out << "    " << command->get_name() << ")\n      _arguments -s \\\n";
    for (const CLI::Option* option : VisibleOptions(*command)) {
      // The text is cut to 70 characters before it is quoted; cutting afterwards could split an
      // escape such as '\'' and leave the string open.
      const std::string description = ZshQuote(option->get_description().substr(0, 70));
      const bool takes_value = option->get_type_size() != 0;
      // Each spelling gets a specification of its own, such as '-d[description]:TYPE:_files', and
      // the part from the first colon on is omitted for flags.
      for (const std::string& name : Spellings(option)) {
        out << "        '" << name << "[" << description << "]"
            << (takes_value ? ":" + ZshQuote(option->get_type_name()) + ":_files" : "") << "' \\\n";
      }
    }
    // The option lines end in a backslash to continue the _arguments call; this last one has none,
    // which ends the call before the ;; of the case.
    out << "        '*:file:_files'\n      ;;\n";
  }
  out << "  esac\n}\n_tavikblur \"$@\"\n";
}

}  // namespace

void WriteGenerated(const CLI::App& app, const std::string& kind, std::ostream& out) {
  if (kind == "man") {
    WriteMan(app, out);
  } else if (kind == "bash") {
    WriteBash(app, out);
  } else if (kind == "zsh") {
    WriteZsh(app, out);
  } else {
    throw UsageError("--generate: '" + kind + "' is not one of man, bash, zsh");
  }
}

}  // namespace tavik::renderer
