// Entry point of the dicfit program.
#include <csignal>

#include "dicfit/dicfit.h"

int main(int argc, char** argv) {
  // A write past the file-size limit then fails with EFBIG and is reported, instead of the signal
  // ending the process without a message.
  std::signal(SIGXFSZ, SIG_IGN);
  return dicfit::dicfit_main(argc, argv);
}
