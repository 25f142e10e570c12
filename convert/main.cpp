// Entry point of the convert program.
#include <csignal>

#include "convert/run.h"

int main(int argc, char** argv) {
  // A write past the file-size limit then fails with EFBIG and takes the write-failure path,
  // instead of the signal ending the process without a message.
  std::signal(SIGXFSZ, SIG_IGN);
  return convert::convert_main(argc, argv);
}
