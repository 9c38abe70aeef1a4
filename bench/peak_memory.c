// SPDX-License-Identifier: MIT
/* Runs a program and writes its peak resident memory in KiB to a file:
 *
 *   peak_memory FILE PROGRAM [ARGUMENT...]
 *
 * A child's peak memory counts what it held before it started the program,
 * and a child of a large process starts as a copy of it. This launcher is
 * small and linked statically, so the figure is the program's own. */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) < 0) return 2;
  FILE* figure = fopen(argv[1], "w");
  if (figure == NULL) return 2;
  fprintf(figure, "%ld\n", usage.ru_maxrss);
  fclose(figure);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
