// Entry point of the dicpack program.
#include "dicpack/run.h"

int main(int argc, char** argv) { return dicpack::dicpack_main(argc, argv); }
