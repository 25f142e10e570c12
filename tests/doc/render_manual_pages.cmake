# Renders every manual page DOC_DIR/*.1 with the man macros and all warnings on, and fails on any
# warning or error: checked with -z for the default device, and formatted for the two terminal
# devices that man uses (utf8, and ascii in a plain locale, which has no glyph for letters
# outside ASCII). Run with -DGROFF=... -DDOC_DIR=... -P.

file(GLOB pages "${DOC_DIR}/*.1")
if(NOT pages)
  message(FATAL_ERROR "no manual page in ${DOC_DIR}")
endif()
set(failures "")
foreach(page ${pages})
  foreach(options "-z" "-Tutf8" "-Tascii")
    execute_process(COMMAND ${GROFF} -man -ww ${options} ${page}
                    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT err STREQUAL "")
      string(APPEND failures "groff -man -ww ${options} ${page} (status ${status}):\n${err}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
