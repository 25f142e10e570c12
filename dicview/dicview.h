// The dicview program: command line and the choice between the two dictionary formats.
#pragma once

namespace dicview {

// Exit statuses, as grep and diff have them: success, a negative answer (find found no word,
// check found faults), and trouble (a usage error, a file that cannot be read, a dictionary that
// dump, find or info cannot read, output that cannot be written).
inline constexpr int StatusSuccess = 0;
inline constexpr int StatusNegative = 1;
inline constexpr int StatusTrouble = 2;

// Runs one command for the command line `argv`; returns its exit status.
int dicview_main(int argc, char** argv);

}  // namespace dicview
