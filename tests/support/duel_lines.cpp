// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// Prints the duel of duel.h for the tests that are not C++, a line each: the target's tank, the
// shooter's, then the shooter's shell steps.

#include "duel.h"

#include <cstdio>

int main()
{
    std::printf("%s\n%s\n", support::duel::kTargetTank, support::duel::kShooterTank);
    for (const char *step : support::duel::kShellSteps)
        std::printf("%s\n", step);
    return 0;
}
