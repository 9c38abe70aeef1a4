// SPDX-License-Identifier: MIT
#include "console/command_line/completions.hpp"

#include "console/command_line/saved_loads.hpp"
#include "console/text/joined.hpp"

namespace console {
namespace {

// What the shells offer after an option.
enum class Offered { nothing, number, words, text, files, load_names };

// A new kind of option says here what follows it.
Offered offered_after(const Option& option) {
  // The three script writers all branch on this answer, so a kind placed here is completed alike
  // in bash, zsh and fish.
  switch (option.kind) {
    case OptionKind::entry:
    case OptionKind::cost:
    case OptionKind::limit:
    case OptionKind::counts:
    case OptionKind::whole: return Offered::number;
    case OptionKind::choice: return Offered::words;
    case OptionKind::text:
      switch (option.text_kind) {
        case TextKind::text: return Offered::text;
        case TextKind::file: return Offered::files;
        case TextKind::load_name: return Offered::load_names;
      }
      // Reached when text_kind holds none of the named values; the option is then treated as plain
      // text, which takes a value but gets no suggestions.
      return Offered::text;
    case OptionKind::batch:
    case OptionKind::list_loads:
    case OptionKind::help:
    case OptionKind::version:
    case OptionKind::options_end: return Offered::nothing;
  }
  return Offered::nothing;
}

// Joins the choices with single spaces, the form that compgen -W, the zsh (...) list and fish's -a
// each split again. A choice must therefore hold no space itself, or it would be offered as two
// words.
std::string words_of(const Option& option) {
  std::string words;
  for (const std::string_view word : option.choices) words += joined({words.empty() ? "" : " ", word});
  return words;
}

// "--" and the option's name, then each shorter prefix the program takes for it, as a case pattern:
// --format|--forma|...
std::string long_forms(const ProgramOptions& program, const Option& option) {
  std::string forms = joined({"--", option.name});
  // Starts one character short of the full name, which is already in `forms`, and stops before the
  // empty prefix. The name must not be empty, since size() - 1 would wrap round.
  for (std::size_t length = option.name.size() - 1; length > 0; --length) {
    // Compares addresses, so `option` must be the element of the program's own table and not a
    // copy. A shorter prefix fits at least as many names as a longer one, so the first that stands
    // for something else ends the search.
    if (option_standing_for(program, option.name.substr(0, length)) != &option) break;
    forms += joined({"|--", option.name.substr(0, length)});
  }
  return forms;
}

// Returns a pointer into the program's table, or null where it has no such option; each script
// then leaves out its part about files after it.
const Option* batch_option(const ProgramOptions& program) {
  for (const Option& option : program.options()) {
    if (option.kind == OptionKind::batch) return &option;
  }
  return nullptr;
}

// The name of the option that lists the loads file's names (--list-loads).
std::string_view list_loads_option(const ProgramOptions& program) {
  for (const Option& option : program.options()) {
    if (option.kind == OptionKind::list_loads) return option.name;
  }
  // The callers put this name straight after "--" without testing it, so a table that has a loads
  // file or load names needs an option of this kind too.
  return {};
}

// The option that names the loads file (--loads-file), or null.
const Option* loads_file_option(const ProgramOptions& program) {
  // The first match wins: a second option that takes a file would still complete file names, but
  // would not be searched for the loads file.
  for (const Option& option : program.options()) {
    if (option.kind == OptionKind::text && option.text_kind == TextKind::file) return &option;
  }
  return nullptr;
}

// The long forms with a value attached, as a case pattern: --loads-file=*|--loads-fil=*|...
std::string attached_forms(const ProgramOptions& program, const Option& option) {
  std::string forms;
  const std::string plain = long_forms(program, option);
  // Takes the pattern apart at its bars. For "--ab|--a" (8 characters) the first bar is at 4,
  // giving "--ab=*"; then `at` is 5, no bar is found, so `bar` becomes 8 and gives "--a=*"; `at`
  // is then 9 and the loop ends.
  for (std::size_t at = 0; at <= plain.size();) {
    const std::size_t bar = std::min(plain.find('|', at), plain.size());
    forms += joined({forms.empty() ? "" : "|", std::string_view(plain).substr(at, bar - at), "=*"});
    at = bar + 1;
  }
  return forms;
}

// Text in single quotes for the shell: a quote as '\'' (bash, zsh), or \' (fish).
std::string single_quoted(std::string_view text, Shell shell) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      // In bash and zsh nothing can be escaped inside single quotes, so the string is closed, a
      // quote is added outside it and the string is opened again: don't becomes 'don'\''t'. In
      // fish it becomes 'don\'t'.
      quoted += shell == Shell::fish ? "\\'" : "'\\''";
    } else if (c == '\\' && shell == Shell::fish) {
      // Fish does read a backslash inside single quotes. Left single, one at the end of the text
      // would escape the closing quote.
      quoted += "\\\\";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// The shell's lines that set `file` to the loads file the words before
// name with --loads-file, or leave it empty for the program's own (bash).
std::string bash_loads_file(const ProgramOptions& program) {
  std::string given;
  if (const Option* option = loads_file_option(program); option != nullptr) {
    // Both spellings are needed because bash may split at "=". The words --loads-file, =, a.csv
    // first set file to "=", and the test after that moves on to a.csv. Where the word is whole,
    // #*= cuts up to the first "=", so a path with "=" in it survives. The loop runs on to the
    // cursor, so the last one given wins.
    given =
        joined({"      for ((i = 1; i < COMP_CWORD; i++)); do\n"
                "        case ${COMP_WORDS[i]} in\n"
                "          ",
                attached_forms(program, *option),
                ") file=${COMP_WORDS[i]#*=} ;;\n"
                "          ",
                long_forms(program, *option),
                ")\n"
                "            file=${COMP_WORDS[i+1]}\n"
                "            [[ $file == = ]] && file=${COMP_WORDS[i+2]} ;;\n"
                "        esac\n"
                "      done\n"});
  }
  // `name` is declared here for the loop that bash_script writes right after these lines; without
  // it the variable would leak into the user's shell.
  return joined({"      local file= i name\n", given});
}

// One pass over the options fills two texts: `offered`, the list for a word that starts with "-",
// and `values`, the arms of the script's case on $option. Each arm ends in return, so a word that
// is an option's value does not reach the option list or the files after --batch.
std::string bash_script(const ProgramOptions& program) {
  const std::string function = joined({"_", program.program_name});
  std::string offered;
  std::string values;
  for (const Option& option : program.options()) {
    // The bare "--" takes no value, so it is offered as it is and gets no arm.
    if (option.kind == OptionKind::options_end) {
      offered += " --";
      continue;
    }
    const Offered after = offered_after(option);
    // The "=" also serves as a mark in the script: when the one match left ends in it, the space
    // after the word is held back so that the value can follow directly.
    offered += joined({" --", option.name, after == Offered::nothing ? "" : "="});
    // The view covers the one character in the table, since a lone char has no terminating null; 0
    // means the option has no short name.
    if (option.short_name != 0) offered += joined({" -", std::string_view(&option.short_name, 1)});
    if (after == Offered::words) {
      const std::string words = single_quoted(words_of(option), Shell::bash);
      // With $joined set, the word being replaced holds option and value together, so each
      // candidate needs the option put back in front: --form=c becomes --form=csv, keeping the
      // prefix as typed. Otherwise the word is the value alone and a prefix would double it.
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
      // The arm looks idle but is needed: it returns with COMPREPLY empty, where falling through
      // could offer files for a number typed after --batch.
      values += joined({"    ", long_forms(program, option), ") return ;;  # a number\n"});
    } else if (after == Offered::text) {
      values += joined({"    ", long_forms(program, option), ") return ;;  # a text\n"});
    } else if (after == Offered::files) {
      // The filenames setting has bash treat the matches as paths, for example adding a slash
      // after a directory.
      values += joined({"    ", long_forms(program, option),
                        ")\n"
                        "      compopt -o filenames\n"
                        "      if [[ -n $joined ]]; then\n"
                        "        COMPREPLY=($(compgen -P \"$option=\" -f -- \"$value\"))\n"
                        "      else\n"
                        "        COMPREPLY=($(compgen -f -- \"$value\"))\n"
                        "      fi\n"
                        "      return ;;\n"});
    } else if (after == Offered::load_names) {
      // Runs the program being completed to list the names and drops its errors, so a failed run
      // just offers nothing. IFS is cut to the newline so that a name with spaces stays whole, and
      // %q quotes it for the command line. The loads file option is dereferenced without a test,
      // so a table with load names must have one.
      values +=
          joined({"    ", long_forms(program, option), ")\n", bash_loads_file(program),
                  "      local IFS=$'\\n'\n"
                  "      for name in $(\"${COMP_WORDS[0]}\" --",
                  list_loads_option(program), " ${file:+\"--", loads_file_option(program)->name,
                  "=$file\"} 2>/dev/null); do\n"
                  "        [[ $name == \"$value\"* ]] && COMPREPLY+=(\"${joined:+$option=}$(printf %q \"$name\")\")\n"
                  "      done\n"
                  "      return ;;\n"});
    }
  }
  std::string files;
  if (const Option* batch = batch_option(program); batch != nullptr) {
    // The slice leaves out the program's name and the word under the cursor: with COMP_CWORD at 3
    // it covers words 1 and 2.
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
  // The order of the tests on $cur and $prev matters. For "--format", "=" the lone "=" must be
  // caught before the last test, which would take it as the value. For "--format", "=", "c" the
  // option is two words back. The arms for values come first, then options, then files. substr(1)
  // drops the leading space of `offered`, so the table must hold at least one option.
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
    // In an _arguments spec a bare "]" would end the description early and a colon would start the
    // next part, so "csv: a [b]" becomes "csv\: a \[b\]". This is apart from the shell's own
    // quoting, which single_quoted adds afterwards.
    if (c == '[' || c == ']' || c == ':' || c == '\\') text += '\\';
    text += c;
  }
  return text;
}

// Writes one _arguments spec for each option, then the code that handles the states those specs
// can set: `rest` for plain words and `load_names` for the names of loads.
std::string zsh_script(const ProgramOptions& program) {
  std::string forms_of_options;
  for (const Option& option : program.options()) {
    const std::string described = zsh_description(option.help);
    std::string form_of_option;
    switch (offered_after(option)) {
      case Offered::number:
      case Offered::text:
        // The lone space after the last colon is an action that offers no matches and just shows
        // the value's name.
        form_of_option =
            single_quoted(joined({"--", option.name, "=[", described, "]:", option.value_name, ": "}), Shell::zsh);
        break;
      case Offered::files:
        form_of_option =
            single_quoted(joined({"--", option.name, "=[", described, "]:", option.value_name, ":_files"}), Shell::zsh);
        break;
      case Offered::load_names:
        // The arrow does not complete anything itself: it makes _arguments set $state, which the
        // elif branch built further down tests for.
        form_of_option = single_quoted(
            joined({"--", option.name, "=[", described, "]:", option.value_name, ":->load_names"}), Shell::zsh);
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
          // The braces must stay outside the single quotes so that zsh expands them: '(-
          // *)'{-h,--help}'[...]' becomes two specs with the same exclusions and description.
          form_of_option = joined({"'(- *)'", forms, single_quoted(joined({"[", described, "]"}), Shell::zsh)});
        } else {
          form_of_option = single_quoted(joined({"--", option.name, "[", described, "]"}), Shell::zsh);
        }
        break;
    }
    // The trailing backslash keeps all specs in one _arguments command, which the '*: :->rest'
    // line of the template ends.
    forms_of_options += joined({"  ", form_of_option, " \\\n"});
  }
  std::string rest = "  _message 'an entry (a number)'\n";
  if (const Option* batch = batch_option(program); batch != nullptr) {
    // opt_args is keyed by option as _arguments fills it, and ${+...} gives 1 where the key is
    // set.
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
  // This text opens with "elif", so it has to stand directly after `rest` inside the template's
  // if; left empty, the if still closes properly. The (f) flag splits the program's output at
  // newlines, which keeps names with spaces whole.
  std::string load_names;
  if (const Option* option = loads_file_option(program); option != nullptr) {
    // After --load, the names the program lists from the loads file.
    load_names =
        joined({"elif [[ $state == load_names ]]; then\n"
                "  local file=${opt_args[--",
                option->name, "]}\n", "  compadd -- ${(f)\"$(${words[1]} --", list_loads_option(program), " ${file:+--",
                option->name, "=$file} 2>/dev/null)\"}\n"});
  }
  return joined({"#compdef ", program.program_name, "\n# zsh completion for ", program.program_name,
                 ", written from its options table by the build.\n"
                 "local context state state_descr line\n"
                 "typeset -A opt_args\n"
                 "_arguments -S \\\n",
                 forms_of_options,
                 "  '*: :->rest'\n"
                 "if [[ $state == rest ]]; then\n",
                 rest, load_names, "fi\n"});
}

std::string fish_script(const ProgramOptions& program) {
  const std::string command = joined({"complete -c ", program.program_name});
  // Files only where they are wanted.
  std::string lines = joined({command, " -f\n"});
  // Used twice, to define the function and to call it from the completion of the load names, so
  // both stay in step.
  const std::string load_names_function = joined({"__", program.program_name, "_load_names"});
  if (const Option* option = loads_file_option(program); option != nullptr) {
    // The names the program lists from the loads file: the one the words
    // before name with --loads-file, else its own.
    std::string attached;
    std::string apart;
    const std::string forms = long_forms(program, *option);
    // Fish's case takes its patterns as separate words, not joined by bars, so "--ab|--a" becomes
    // '--ab=*' '--a=*' in `attached` and '--ab' '--a' in `apart`. The quotes keep fish from
    // expanding the star as a file pattern.
    for (std::size_t at = 0; at <= forms.size();) {
      const std::size_t bar = std::min(forms.find('|', at), forms.size());
      const std::string_view form = std::string_view(forms).substr(at, bar - at);
      attached += joined({" '", form, "=*'"});
      apart += joined({" '", form, "'"});
      at = bar + 1;
    }
    // Later words override earlier ones, so the last loads file given wins. The test on $i guards
    // against an option that is the last word, with no value after it yet. `given` stays an empty
    // list without a file, and fish then passes no argument at all for it.
    lines += joined({"function ", load_names_function,
                     "\n"
                     "    set -l words (commandline -opc)\n"
                     "    set -l file\n"
                     "    for i in (seq (count $words))\n"
                     "        switch $words[$i]\n"
                     "            case",
                     attached,
                     "\n"
                     "                set file (string replace -r '^[^=]*=' '' -- $words[$i])\n"
                     "            case",
                     apart,
                     "\n"
                     "                test $i -lt (count $words); and set file $words[(math $i + 1)]\n"
                     "        end\n"
                     "    end\n"
                     "    set -l given\n"
                     "    test -n \"$file\"; and set given --",
                     option->name,
                     "=$file\n"
                     "    $words[1] --",
                     list_loads_option(program),
                     " $given 2>/dev/null\n"
                     "end\n"});
  }
  for (const Option& option : program.options()) {
    if (option.kind == OptionKind::options_end) continue;
    std::string line = command;
    if (option.short_name != 0) line += joined({" -s ", std::string_view(&option.short_name, 1)});
    line += joined({" -l ", option.name});
    switch (offered_after(option)) {
      case Offered::number:
      // -x means that a value is required and that no files are offered for it.
      case Offered::text: line += " -x"; break;
      case Offered::words: line += joined({" -x -a ", single_quoted(words_of(option), Shell::fish)}); break;
      // -F brings file names back for this option, over the -f set for the whole command at the
      // top of the script.
      case Offered::files: line += " -r -F"; break;
      case Offered::load_names:
        // The single quotes delay the call: fish runs the substitution each time completions are
        // asked for, when the words typed so far are known, and not once as the script is loaded.
        line += joined({" -x -a ", single_quoted(joined({"(", load_names_function, ")"}), Shell::fish)});
        break;
      case Offered::nothing: break;
    }
    lines += joined({line, " -d ", single_quoted(option.help, Shell::fish), "\n"});
  }
  if (const Option* batch = batch_option(program); batch != nullptr) {
    // The condition is checked at completion time, so files are offered for plain words once the
    // batch option stands on the line.
    lines += joined({"# After --batch, the files it reads.\n", command, " -n ",
                     single_quoted(joined({"__fish_seen_argument -l ", batch->name}), Shell::fish), " -F\n"});
  }
  return joined(
      {"# fish completion for ", program.program_name, ", written from its options table by the build.\n", lines});
}

}  // namespace

// The match is exact and case-sensitive: "Bash" gives nullopt.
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
  // Reached just for a value outside the three enumerators, which yields an empty script.
  return {};
}

}  // namespace console
