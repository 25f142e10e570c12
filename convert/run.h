// The convert program: command line, run sequence and the statistics lines between phases.
#pragma once

#include "common/decode.h"
#include "common/layout_choices.h"

namespace convert {

// Runs the whole conversion for the command line `argv` and returns the exit status: 0 for a
// completed run, 1 after a fatal error or a command-line error (its message already printed).
int convert_main(int argc, char** argv);

// The encoding mode of an encoding letter (w or u, either case); false for any other letter.
bool encoding_by_letter(char letter, EncodingMode& mode);

// Starts a run: every table in its starting state, the work buffers taken, the layout and the
// encoding chosen. The command line comes first; a planner calls it for each run of the phases.
void start_run(const NamedLayout& layout, EncodingMode encoding);

// The phase after loading: the record loop, its chunk statistics lines, the terminators and the
// container headers. A word container over the size limit ends the run.
void build_word_containers();

}  // namespace convert
