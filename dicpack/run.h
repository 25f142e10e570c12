// The dicpack program: command line, layout codes and run sequence.
#pragma once

namespace dicpack {

// Runs the whole conversion for the command line `argv`, reading the dictionary text from
// standard input, and returns the exit status: 0 for a completed run, 1 after a fatal error or
// a command-line error (its message already printed).
int dicpack_main(int argc, char** argv);

}  // namespace dicpack
