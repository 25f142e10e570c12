// Entry point of the dicpack program.
#include <csignal>

#include "dicpack/run.h"

int main(int argc, char** argv) {
  // A write past the file-size limit then fails with EFBIG and takes the write-failure path,
  // instead of the signal ending the process without a message.
  std::signal(SIGXFSZ, SIG_IGN);
  return dicpack::dicpack_main(argc, argv);
}
