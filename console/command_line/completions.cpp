// SPDX-License-Identifier: MIT
#include "console/command_line/completions.hpp"

#include "console/text/joined.hpp"

namespace console {
namespace {

// What the shells offer after an option.
enum class Offered { nothing, number, words };

// A new kind of option says here what follows it: the names of the loads
// file's rows after --load, for one, once the program takes it.
Offered offered_after(const Option& option) {
  switch (option.kind) {
    case OptionKind::entry:
    case OptionKind::cost:
    case OptionKind::counts: return Offered::number;
    case OptionKind::choice: return Offered::words;
    case OptionKind::batch:
    case OptionKind::help:
    case OptionKind::version:
    case OptionKind::options_end: return Offered::nothing;
  }
  return Offered::nothing;
}

std::string words_of(const Option& option) {
  std::string words;
  for (const std::string_view word : option.choices) words += joined({words.empty() ? "" : " ", word});
  return words;
}

// "--" and the option's name, then each shorter prefix the program takes for it, as a case pattern:
// --format|--forma|...
std::string long_forms(const ProgramOptions& program, const Option& option) {
  std::string forms = joined({"--", option.name});
  for (std::size_t length = option.name.size() - 1; length > 0; --length) {
    if (option_standing_for(program, option.name.substr(0, length)) != &option) break;
    forms += joined({"|--", option.name.substr(0, length)});
  }
  return forms;
}

const Option* batch_option(const ProgramOptions& program) {
  for (const Option& option : program.options()) {
    if (option.kind == OptionKind::batch) return &option;
  }
  return nullptr;
}

// Text in single quotes for the shell: a quote as '\'' (bash, zsh), or \' (fish).
std::string single_quoted(std::string_view text, Shell shell) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += shell == Shell::fish ? "\\'" : "'\\''";
    } else if (c == '\\' && shell == Shell::fish) {
      quoted += "\\\\";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string bash_script(const ProgramOptions& program) {
  const std::string function = joined({"_", program.program_name});
  std::string offered;
  std::string values;
  for (const Option& option : program.options()) {
    if (option.kind == OptionKind::options_end) {
      offered += " --";
      continue;
    }
    const Offered after = offered_after(option);
    offered += joined({" --", option.name, after == Offered::nothing ? "" : "="});
    if (option.short_name != 0) offered += joined({" -", std::string_view(&option.short_name, 1)});
    if (after == Offered::words) {
      const std::string words = single_quoted(words_of(option), Shell::bash);
      values += joined({"    ", long_forms(program, option),
                        ")\n"
                        "      if [[ -n $joined ]]; then\n"
                        "        COMPREPLY=($(compgen -P \"$option=\" -W ",
                        words,
                        " -- \"$value\"))\n"
                        "      else\n"
                        "        COMPREPLY=($(compgen -W ",
                        words,
                        " -- \"$value\"))\n"
                        "      fi\n"
                        "      return ;;\n"});
    } else if (after == Offered::number) {
      values += joined({"    ", long_forms(program, option), ") return ;;  # a number\n"});
    }
  }
  std::string files;
  if (const Option* batch = batch_option(program); batch != nullptr) {
    files =
        joined({"  # After --batch, the files it reads.\n"
                "  local word\n"
                "  for word in \"${COMP_WORDS[@]:1:COMP_CWORD-1}\"; do\n"
                "    case $word in\n"
                "      ",
                long_forms(program, *batch),
                ")\n"
                "        compopt -o filenames\n"
                "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
                "        return ;;\n"
                "    esac\n"
                "  done\n"});
  }
  return joined({"# bash completion for ", program.program_name, ", written from its options table by the build.\n",
                 function,
                 "() {\n"
                 "  local cur=${COMP_WORDS[COMP_CWORD]} prev= before= option= value= joined=\n"
                 "  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                 "  ((COMP_CWORD > 1)) && before=${COMP_WORDS[COMP_CWORD-2]}\n"
                 "  COMPREPLY=()\n"
                 "  # An option's value: --format=csv in one word, or split at the \"=\" by\n"
                 "  # bash (COMP_WORDBREAKS), or --format csv.\n"
                 "  if [[ $cur == --*=* ]]; then\n"
                 "    option=${cur%%=*} value=${cur#*=} joined=1\n"
                 "  elif [[ $cur == = ]]; then\n"
                 "    option=$prev\n"
                 "  elif [[ $prev == = ]]; then\n"
                 "    option=$before value=$cur\n"
                 "  elif [[ $prev == --* ]]; then\n"
                 "    option=$prev value=$cur\n"
                 "  fi\n"
                 "  case $option in\n",
                 values,
                 "  esac\n"
                 "  if [[ $cur == -* ]]; then\n"
                 "    COMPREPLY=($(compgen -W ",
                 single_quoted(std::string_view(offered).substr(1), Shell::bash),
                 " -- \"$cur\"))\n"
                 "    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace\n"
                 "    return\n"
                 "  fi\n",
                 files, "}\ncomplete -F ", function, " ", program.program_name, "\n"});
}

// An _arguments description: its brackets and colons escaped.
std::string zsh_description(std::string_view help) {
  std::string text;
  for (const char c : help) {
    if (c == '[' || c == ']' || c == ':' || c == '\\') text += '\\';
    text += c;
  }
  return text;
}

std::string zsh_script(const ProgramOptions& program) {
  std::string forms_of_options;
  for (const Option& option : program.options()) {
    const std::string described = zsh_description(option.help);
    std::string form_of_option;
    switch (offered_after(option)) {
      case Offered::number:
        form_of_option =
            single_quoted(joined({"--", option.name, "=[", described, "]:", option.value_name, ": "}), Shell::zsh);
        break;
      case Offered::words:
        form_of_option = single_quoted(
            joined({"--", option.name, "=[", described, "]:", option.value_name, ":(", words_of(option), ")"}),
            Shell::zsh);
        break;
      case Offered::nothing:
        // "--" ends the options for _arguments -S itself.
        if (option.kind == OptionKind::options_end) continue;
        if (option.kind == OptionKind::help || option.kind == OptionKind::version) {
          // Alone: nothing else goes with --help or --version.
          const std::string forms =
              option.short_name != 0 ? joined({"{-", std::string_view(&option.short_name, 1), ",--", option.name, "}"})
                                     : joined({"--", option.name});
          form_of_option = joined({"'(- *)'", forms, single_quoted(joined({"[", described, "]"}), Shell::zsh)});
        } else {
          form_of_option = single_quoted(joined({"--", option.name, "[", described, "]"}), Shell::zsh);
        }
        break;
    }
    forms_of_options += joined({"  ", form_of_option, " \\\n"});
  }
  std::string rest = "  _message 'an entry (a number)'\n";
  if (const Option* batch = batch_option(program); batch != nullptr) {
    rest =
        joined({"  # After --batch, the files it reads.\n"
                "  if (( ${+opt_args[--",
                batch->name,
                "]} )); then\n"
                "    _files\n"
                "  else\n"
                "    _message 'an entry (a number)'\n"
                "  fi\n"});
  }
  return joined({"#compdef ", program.program_name, "\n# zsh completion for ", program.program_name,
                 ", written from its options table by the build.\n"
                 "local context state state_descr line\n"
                 "typeset -A opt_args\n"
                 "_arguments -S \\\n",
                 forms_of_options,
                 "  '*: :->rest'\n"
                 "if [[ $state == rest ]]; then\n",
                 rest, "fi\n"});
}

std::string fish_script(const ProgramOptions& program) {
  const std::string command = joined({"complete -c ", program.program_name});
  // Files only where they are wanted.
  std::string lines = joined({command, " -f\n"});
  for (const Option& option : program.options()) {
    if (option.kind == OptionKind::options_end) continue;
    std::string line = command;
    if (option.short_name != 0) line += joined({" -s ", std::string_view(&option.short_name, 1)});
    line += joined({" -l ", option.name});
    switch (offered_after(option)) {
      case Offered::number: line += " -x"; break;
      case Offered::words: line += joined({" -x -a ", single_quoted(words_of(option), Shell::fish)}); break;
      case Offered::nothing: break;
    }
    lines += joined({line, " -d ", single_quoted(option.help, Shell::fish), "\n"});
  }
  if (const Option* batch = batch_option(program); batch != nullptr) {
    lines += joined({"# After --batch, the files it reads.\n", command, " -n ",
                     single_quoted(joined({"__fish_seen_argument -l ", batch->name}), Shell::fish), " -F\n"});
  }
  return joined(
      {"# fish completion for ", program.program_name, ", written from its options table by the build.\n", lines});
}

}  // namespace

std::optional<Shell> shell_named(std::string_view name) {
  if (name == "bash") return Shell::bash;
  if (name == "zsh") return Shell::zsh;
  if (name == "fish") return Shell::fish;
  return std::nullopt;
}

std::string completion_script(const ProgramOptions& program, Shell shell) {
  switch (shell) {
    case Shell::bash: return bash_script(program);
    case Shell::zsh: return zsh_script(program);
    case Shell::fish: return fish_script(program);
  }
  return {};
}

}  // namespace console
