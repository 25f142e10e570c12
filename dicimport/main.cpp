// Entry point of the dicimport program.
#include <csignal>

#include "dicimport/dicimport.h"

int main(int argc, char** argv) {
  // A write past the file-size limit then fails with EFBIG and is reported, instead of the signal
  // ending the process and leaving a cut file.
  std::signal(SIGXFSZ, SIG_IGN);
  return dicimport::dicimport_main(argc, argv);
}
