// The convert program: command line, run sequence and the statistics lines between phases.
#pragma once

namespace convert {

// Runs the whole conversion for the command line `argv` and returns the exit status: 0 for a
// completed run, 1 after a fatal error or a command-line error (its message already printed).
int convert_main(int argc, char** argv);

// The phase after loading: the record loop, its chunk statistics lines, the terminators and the
// container headers. A word container over the size limit ends the run.
void build_word_containers();

}  // namespace convert
