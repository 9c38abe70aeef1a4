// SPDX-License-Identifier: MIT
// The yardstick of the spreadsheet case: the plain C program a user could
// write for a csv of a name and a load a line (fgets, strtof, long double,
// printf), without any of the checks. `spreadsheet_baseline game_weight`
// reads name,weight,velocity; `spreadsheet_baseline powder_charge` reads
// name,powder,price,charge. It is not a calculator and ships with nothing.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  const int game = argc > 1 && strcmp(argv[1], "game_weight") == 0;
  char line[4096];
  if (fgets(line, sizeof line, stdin) == NULL) return 0;  // the header
  puts(game ? "name,weight_gr,velocity_fps,ogw_varment_lb,ogw_large_game_lb,energy_ftlbf"
            : "name,powder_lb,price,charge_gr,bullets,cost_per_bullet");
  while (fgets(line, sizeof line, stdin) != NULL) {
    char* comma = strchr(line, ',');
    if (comma == NULL) continue;
    *comma = '\0';
    char* at = comma + 1;
    const long double a = strtof(at, &at);
    const long double b = strtof(at + 1, &at);
    if (game) {
      const long double ogw = b * b * b * a * a;
      printf("%s,%g,%g,%.2Lf,%.2Lf,%.2Lf\n", line, (double)a, (double)b, ogw * 5e-13L, ogw * 1.5e-12L,
             b * b * a / 450130.33L);
    } else {
      const long double c = strtof(at + 1, &at);
      const long double bullets = a * 7000.0L / c;
      printf("%s,%g,%g,%g,%.2Lf,%.3Lf\n", line, (double)a, (double)b, (double)c, bullets, b / bullets);
    }
  }
  return 0;
}
