// SPDX-License-Identifier: MIT
// The yardstick for the benchmark: a plain C program that makes
// the same reads and writes as a scripted game_weight pass with stdio alone
// (scanf and printf, default buffering, so no flush before a read) and the
// same arithmetic, without any of the checks. It is not a calculator and
// ships with nothing.

#include <stdio.h>

// Through a pipe, output gathers in stdout's buffer and goes out when that fills or when main
// returns, early returns included.
int main() {
  // The text asks for a key but none is read: the first input is already the weight.
  fputs("\n\n              This program determines the Optimum Game Weight\n"
             "        for specific bullet type, bullet weight, and bullet velocity.\n"
             "       This program is derived from the formula given in the Lyman\n"
             "     47th Edition Reloading Handbook.  This is only a guide and should\n"
             "       NOT be used exclusively to determine the bullets you use for\n"
             "                          ANY specific game.\n\n"
             "     The Author of this progam assumes NO liability for any damages\n"
             "                      resulting from its use.\n\n"
             "                     Reloading Calculators, by the Reloader's Bench team\n"
             "                            Written for hand loaders\n\n\n"
             "                   Please press any key to continue...\n",
             stdout);
  // Starts as 'y' so that the first pass runs before the question is asked.
  char answer = 'y';
  while (answer == 'y' || answer == 'Y') {
    fputs("\n\n              Varment bullets are hollow points or other\n"
               "             types that fragment readily to prevent over\n"
               "                    penetration on small game.\n\n"
               "       Large game bullets are solid or full metal jacket types\n"
               "     designed to give the maximum penetration needed for large game.\n\n",
               stdout);
    float weight = 0;
    float velocity = 0;
    fputs("      Enter the weight of the bullet in grains: ", stdout);
    // %f skips leading white space, so the newline left by the previous answer does no harm. Text
    // that is no number, or the end of input, ends the run with status 1.
    if (scanf("%f", &weight) != 1) return 1;
    fputs("  Enter the bullet velocity in feet per second: ", stdout);
    if (scanf("%f", &velocity) != 1) return 1;
    // The cast comes first, so the products are formed in long double and each result is rounded
    // to float at the end. For 150 and 3000, cube is 2.7e10 and square 22500, giving 303.75,
    // 911.25 and an energy of about 2999.13.
    const long double cube = (long double)velocity * velocity * velocity;
    const long double square = (long double)weight * weight;
    const float varment = (float)(cube * 5e-13F * square);
    const float large_game = (float)(cube * 1.5e-12F * square);
    const float energy = (float)((long double)velocity * velocity * weight / 450130.33);
    printf("\n==========================================================================\n"
                "   Optimum Game weight for a varment bullet is  %.2f pounds.\n"
                "Optimum Game weight for a large game bullet is  %.2f pounds.\n"
                "==========================================================================\n"
                " The Kinetic energy for either bullet is %.2f footpounds.\n"
                "\n       Would you like to do another (y or n)? ",
                (double)varment, (double)large_game, (double)energy);
    // The leading space skips the newline after the velocity, and the suppressed field drops the
    // rest of the line. A lone "y" leaves that field nothing to match, yet the count is still 1.
    // At the end of input the answer becomes 'n'.
    if (scanf(" %c%*[^\n]", &answer) != 1) answer = 'n';
    printf("%c\n", answer);
  }
  fputs("\n                     Reloading Calculators, by the Reloader's Bench team\n"
             "                            Written for hand loaders\n",
             stdout);
  return 0;
}
