// The dicview program: command line and the choice between the two dictionary formats.
#pragma once

namespace dicview {

// Runs one command for the command line `argv`; returns the exit status: 0 when the command did
// its work, 1 after a usage error, a file that cannot be read, a failed check or when memory runs out.
int dicview_main(int argc, char** argv);

}  // namespace dicview
