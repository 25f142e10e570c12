// Entry point of the convert program.
#include "convert/run.h"

int main(int argc, char** argv) { return convert::convert_main(argc, argv); }
