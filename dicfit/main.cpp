// Entry point of the dicfit program.
#include "dicfit/dicfit.h"

int main(int argc, char** argv) { return dicfit::dicfit_main(argc, argv); }
