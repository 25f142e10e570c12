// The dicpack program: command line, layout codes and run sequence.
#pragma once

#include "common/layout_choices.h"

namespace dicpack {

// Starts a run: every table in its starting state and the layout chosen. The command line comes
// first; a planner calls it for each run of the phases.
void start_dicpack_run(const NamedLayout& layout);

// Runs the whole conversion for the command line `argv`, reading the dictionary text from
// standard input, and returns the exit status: 0 for a completed run, 1 after a fatal error or
// a command-line error (its message already printed).
int dicpack_main(int argc, char** argv);

}  // namespace dicpack
