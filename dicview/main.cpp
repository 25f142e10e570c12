// Entry point of the dicview program.
#include "dicview/dicview.h"

int main(int argc, char** argv) { return dicview::dicview_main(argc, argv); }
