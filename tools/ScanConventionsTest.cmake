# SPDX-License-Identifier: Apache-2.0
cmake_minimum_required(VERSION 3.20)
# vorlix-scan's command-line conventions on the bundled samples: help and
# version, usage errors with their reason, a missing file or a directory
# reported while the other files are still read, -r, and the progress line
# on a terminal.
# Variables: SCAN (the scanner), SAMPLES (the samples folder), VERSION, WORK (scratch folder).
set(failures "")
# run(<name> <expected status> <stdout regex> <stderr regex> ARGS...)
function(run name expected_rc out_regex err_regex)
  execute_process(COMMAND ${SCAN} ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL expected_rc OR NOT out MATCHES "${out_regex}" OR NOT err MATCHES "${err_regex}")
    set(failures "${failures}  ${name}: status ${rc}, stdout '${out}', stderr '${err}'\n" PARENT_SCOPE)
  endif()
endfunction()

file(READ ${SAMPLES}/compact-ticket.txt ticket)
set(ticket_png ${SAMPLES}/compact-ticket.png)
run(help 0 "Usage: vorlix-scan .*--json.*Exit status" "^$" --help)
run(h 0 "Usage: vorlix-scan " "^$" -h)
run(version 0 "^vorlix-scan ${VERSION}\n$" "^$" --version)
run(no-file 1 "^$" "no FILE given" --json)
run(unknown 1 "^$" "--bogus.*vorlix-scan --help" --bogus ${ticket_png})
run(raw-json 1 "^$" "--raw and --json exclude each other: the JSON object holds the bytes" --raw --json ${ticket_png})
run(photo-modules 1 "^$" "--photo and --modules exclude each other" --photo --modules ${ticket_png})
run(jobs 1 "^$" "jobs" -j 0 ${ticket_png})
# a missing file and a directory are named with their reason; the file
# between them is still read, and the run says a file failed
run(missing-and-dir 1 "^${ticket_png}: AZTEC:${ticket}\n$"
    "${WORK}/missing.png: cannot open: No such file or directory.*${SAMPLES}: is a directory \\(-r reads the files in it\\)"
    ${WORK}/missing.png ${ticket_png} ${SAMPLES})
# -r: every image below, sorted, each line named
file(GLOB images ${SAMPLES}/*.png ${SAMPLES}/*.pgm ${SAMPLES}/*.jpg)
list(SORT images)
set(expected "")
foreach(image IN LISTS images)
  string(REGEX REPLACE "\\.[a-z]+$" ".txt" text_file "${image}")
  file(READ "${text_file}" text)
  string(APPEND expected "${image}: AZTEC:${text}\n")
endforeach()
execute_process(COMMAND ${SCAN} -r -j 3 ${SAMPLES} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
  string(APPEND failures "  -r: status ${rc}, stdout '${out}', stderr '${err}', expected '${expected}'\n")
endif()
# standard input, and --json with the photograph search
execute_process(COMMAND ${SCAN} --json --photo - INPUT_FILE ${ticket_png}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(FIND "${out}" "\"file\":\"-\",\"status\":\"read\"" at_status)
string(FIND "${out}" "\"text\":\"${ticket}\"" at_text)
if(NOT rc EQUAL 0 OR at_status EQUAL -1 OR at_text EQUAL -1)
  string(APPEND failures "  --json --photo -: status ${rc}, stdout '${out}', stderr '${err}'\n")
endif()
# --status: the status text on one line, its line breaks escaped
run(status 0 "^AZTEC:${ticket}\n$" "^${ticket_png}: Read data [^\n]*\\\\n[^\n]*\n$" --status ${ticket_png})

# the progress line, on a terminal only (script gives the scanner one)
find_program(SCRIPT_TOOL script)
if(SCRIPT_TOOL)
  set(many "")
  foreach(k RANGE 1 9)
    list(APPEND many ${ticket_png})
  endforeach()
  list(JOIN many " " many_args)
  execute_process(COMMAND ${SCRIPT_TOOL} -qec "${SCAN} -q ${many_args} >/dev/null" /dev/null
                  OUTPUT_VARIABLE tty RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT tty MATCHES "vorlix-scan: 9/9 files")
    string(APPEND failures "  progress on a terminal: status ${rc}, '${tty}'\n")
  endif()
  execute_process(COMMAND ${SCAN} -q ${many} OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    string(APPEND failures "  progress without a terminal: status ${rc}, stderr '${err}'\n")
  endif()
endif()

if(failures)
  message(FATAL_ERROR "vorlix-scan conventions:\n${failures}")
endif()
