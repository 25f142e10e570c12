// The dicimport program: turns a dictd database, a StarDict dictionary or tab-separated text
// into word#translation lines.
#pragma once

namespace dicimport {

// Runs the program and returns its exit status: 0 on success, 2 for trouble.
int dicimport_main(int argc, char** argv);

}  // namespace dicimport
