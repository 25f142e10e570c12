// Entry point of the convert program.
#include "run.h"

int main(int argc, char** argv) { return convert_main(argc, argv); }
