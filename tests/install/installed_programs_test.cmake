# Installs a build into a fresh prefix with `cmake --install BUILD --prefix PREFIX` and runs the
# five installed programs from PREFIX/bin: dicimport imports the shipped sample as tab-separated
# text, dicfit plans it, convert and dicpack make it into dictionaries, and dicview checks both
# results and finds a word. Every program and every manual page DOC_DIR/*.1 must be installed.
# Run with -DBUILD_DIR=... -DPREFIX=... -DSAMPLES_DIR=... -DDOC_DIR=... -P.

function(run_installed)
  cmake_parse_arguments(RUN "" "INPUT_FILE;EXPECT" "COMMAND" ${ARGN})
  set(input)
  if(RUN_INPUT_FILE)
    set(input INPUT_FILE ${RUN_INPUT_FILE})
  endif()
  execute_process(COMMAND ${RUN_COMMAND} ${input} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${RUN_COMMAND} ended with ${status}:\n${err}")
  endif()
  if(RUN_EXPECT AND NOT out MATCHES "${RUN_EXPECT}")
    message(FATAL_ERROR "${RUN_COMMAND} printed\n${out}\nwithout ${RUN_EXPECT}")
  endif()
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}" RESULT_VARIABLE status
                OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} --prefix ${PREFIX} failed")
endif()
foreach(program convert dicpack dicview dicimport dicfit)
  if(NOT EXISTS "${PREFIX}/bin/${program}")
    message(FATAL_ERROR "${program} was not installed into ${PREFIX}/bin")
  endif()
  if(NOT EXISTS "${DOC_DIR}/${program}.1")
    message(FATAL_ERROR "${program} has no manual page ${DOC_DIR}/${program}.1")
  endif()
endforeach()
file(GLOB pages RELATIVE "${DOC_DIR}" "${DOC_DIR}/*.1")
foreach(page ${pages})
  if(NOT EXISTS "${PREFIX}/share/man/man1/${page}")
    message(FATAL_ERROR "manual page ${page} was not installed into ${PREFIX}/share/man/man1")
  endif()
endforeach()

set(bin "${PREFIX}/bin")
file(WRITE "${PREFIX}/sample.tab" "hello\tпривет\nworld\tмир\n")
run_installed(COMMAND "${bin}/dicimport" "${PREFIX}/sample.tab" "${PREFIX}/imported.txt")
run_installed(COMMAND "${bin}/dicfit" e u "${PREFIX}/imported.txt" EXPECT "fits: yes")
run_installed(COMMAND "${bin}/convert" e u Sample "${SAMPLES_DIR}/en-ru.txt" "${SAMPLES_DIR}/help.txt"
              "${PREFIX}/sample-out")
run_installed(COMMAND "${bin}/dicview" check "${PREFIX}/sample-out" EXPECT "^check passed: ")
run_installed(COMMAND "${bin}/dicview" find "${PREFIX}/sample-out" 43556 EXPECT "(^|\n)hello#")

file(READ "${SAMPLES_DIR}/en-ru.txt" sample)
file(WRITE "${PREFIX}/sample-input.txt" "Sample\n${sample}")
run_installed(COMMAND "${bin}/dicpack" er en-ru "${PREFIX}/sample.dic" "${PREFIX}/sample.idx"
              INPUT_FILE "${PREFIX}/sample-input.txt")
run_installed(COMMAND "${bin}/dicview" check "${PREFIX}/sample.dic" "${PREFIX}/sample.idx" EXPECT "^check passed: ")
