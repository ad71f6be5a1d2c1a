# SPDX-License-Identifier: Apache-2.0
# Regenerates the code page tables and fails unless they equal the committed file.
execute_process(COMMAND ${GENERATOR} ${OUTPUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "vorlix-codepages failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${COMMITTED} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} differs from what this host's iconv gives (${OUTPUT}): "
                      "regenerate it with vorlix-codepages")
endif()
