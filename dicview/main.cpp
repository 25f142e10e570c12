// Entry point of the dicview program.
#include "dicview.h"

int main(int argc, char** argv) { return dicview_main(argc, argv); }
