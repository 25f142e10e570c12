// The dicview program: command line and the choice between the two dictionary formats.
#pragma once

#include "common/exit_status.h"

namespace dicview {

// Runs one command for the command line `argv`; returns its exit status (common/exit_status.h): a
// negative answer is find's "no word found", check's "faults found" and diff's "the builds
// differ"; trouble is a usage error, a file that cannot be read, a dictionary that dump, find,
// info or diff cannot read, one that serve refuses or cannot serve, or output that cannot be
// written.
int dicview_main(int argc, char** argv);

}  // namespace dicview
