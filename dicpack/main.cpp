// Entry point of the dicpack program.
#include "run.h"

int main(int argc, char** argv) { return dicpack_main(argc, argv); }
