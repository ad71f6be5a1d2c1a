# SPDX-License-Identifier: Apache-2.0
cmake_minimum_required(VERSION 3.20)
# Runs vorlix-scan on the image files under tests/imagefiles, one per format
# as ImageMagick writes it, and checks exit status, message and warnings.
# Variables: SCAN (the scanner), FILES (the folder), DECODERS (the decoder
# libraries built in: jpeg, png, webp, heif).
file(READ ${FILES}/../../samples/compact-ticket.txt message)

# file | decoder it needs | what the scanner must do: read (the message, no
# warning), read-warned (the message and a warning on standard error), warned
# (a warning, then the message or "no readable symbol": status 0 or 4)
set(cases
  "gray.png|png|read"
  "interlaced16.png|png|read"
  "baseline.jpg|jpeg|read"
  "progressive-gray.jpg|jpeg|read"
  "cmyk.jpg|jpeg|read"
  "damaged.jpg|jpeg|warned"
  "damaged-late.jpg|jpeg|read-warned"
  "lossy.webp|webp|read"
  "lossless.webp|webp|read"
  "phone.heic|heif|read"
  "phone.avif|heif|read"
  "frame.pgm|stb|read")

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 decoder)
  list(GET fields 2 expect)
  if(NOT decoder STREQUAL "stb" AND NOT decoder IN_LIST DECODERS)
    # Without its library a format falls back to stb or is refused by name.
    if(decoder STREQUAL "webp" OR decoder STREQUAL "heif")
      set(expect "refused")
    elseif(expect MATCHES "warned")
      set(expect "unreadable")
    endif()
  endif()
  execute_process(COMMAND ${SCAN} --raw ${FILES}/${name}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  set(problem "")
  if(expect MATCHES "^read")
    if(NOT rc EQUAL 0 OR NOT out STREQUAL "${message}\n")
      set(problem "status ${rc}, output '${out}'")
    elseif(expect STREQUAL "read-warned" AND NOT err MATCHES "${name}: warning: [^\n]+")
      set(problem "no warning on standard error")
    elseif(expect STREQUAL "read" AND err MATCHES "warning")
      set(problem "a warning for an intact file")
    endif()
  elseif(expect STREQUAL "warned")
    if(NOT (rc EQUAL 0 AND out STREQUAL "${message}\n") AND NOT (rc EQUAL 4 AND out STREQUAL ""))
      set(problem "status ${rc}, output '${out}'")
    elseif(NOT err MATCHES "${name}: warning: [^\n]+")
      set(problem "no warning on standard error")
    endif()
  elseif(expect STREQUAL "refused")
    if(NOT rc EQUAL 1 OR NOT err MATCHES "built without lib${decoder}")
      set(problem "status ${rc}, expected 1 and 'built without lib${decoder}'")
    endif()
  elseif(NOT rc EQUAL 1 OR NOT out STREQUAL "")
    set(problem "status ${rc}, output '${out}', expected a refusal")
  endif()
  if(problem)
    string(APPEND failures "  ${name} (${expect}): ${problem}; stderr: ${err}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "vorlix-scan formats (decoders: ${DECODERS}):\n${failures}")
endif()
