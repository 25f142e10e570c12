// The convert program: command line, run sequence and the statistics lines between phases.
#pragma once

#include "common/decode.h"
#include "convert/build.h"

namespace convert {

// Runs the whole conversion for the command line `argv` and returns the exit status: 0 for a
// completed run, 1 after a fatal error or a command-line error (its message already printed).
int convert_main(int argc, char** argv);

// What the run prints once a phase after loading has ended: the first limit breach ends the run
// with its fatal message; otherwise the load report after the SubstitutionTable, the chunk
// statistics after the record loop and the size statistics after the container headers.
void print_after_phase(BuildPhase phase);

// The encoding mode of an encoding letter (w or u, either case); false for any other letter.
bool encoding_by_letter(char letter, EncodingMode& mode);

}  // namespace convert
