// Entry point of the dicimport program.
#include "dicimport/dicimport.h"

int main(int argc, char** argv) { return dicimport::dicimport_main(argc, argv); }
