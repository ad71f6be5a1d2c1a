# SPDX-License-Identifier: Apache-2.0
# Runs vorlix-scan on every bundled sample frame and compares with the text beside it.
# Variables: SCAN (the scanner), SAMPLES (the samples folder).
file(GLOB images ${SAMPLES}/*.png ${SAMPLES}/*.pgm ${SAMPLES}/*.jpg)
if(NOT images)
  message(FATAL_ERROR "no sample frames in ${SAMPLES}")
endif()
foreach(image IN LISTS images)
  string(REGEX REPLACE "\\.[a-z]+$" ".txt" expected_file "${image}")
  file(READ "${expected_file}" expected)
  execute_process(COMMAND ${SCAN} --raw ${image} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "${expected}\n")
    message(FATAL_ERROR "${image}: status ${rc}, output '${out}' (${err}); expected '${expected}'")
  endif()
endforeach()
