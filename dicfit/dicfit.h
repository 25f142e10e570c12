// The dicfit program: plans a dictionary for convert or dicpack, reports every problem, and with
// -o writes the largest part of it that converts.
#pragma once

namespace dicfit {

// Runs dicfit for the command line `argv` and returns its exit status: 0 when the input converts
// as it stands (or, with -o, the written output converts), 1 when it does not (or no part of it
// does), 2 for trouble.
int dicfit_main(int argc, char** argv);

}  // namespace dicfit
