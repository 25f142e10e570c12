// Entry point of the dicview program.
#include "dicview/dicview.h"
#include "dicview/output.h"

int main(int argc, char** argv) {
  int status = dicview::dicview_main(argc, argv);
  // A failed close of the standard output stream is output that cannot be written, reported once.
  if (status != StatusTrouble && !dicview::close_output()) status = StatusTrouble;
  return status;
}
