# SPDX-License-Identifier: Apache-2.0
# Runs vorlix-scan on zint --dump output of known payloads.
# Variables: SCAN (the scanner), ZINT (the zint command), WORK (scratch folder).
function(dump name)
  execute_process(COMMAND ${ZINT} ${ARGN} --dump OUTPUT_FILE ${WORK}/${name}.txt RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "zint failed for ${name}")
  endif()
endfunction()

function(expect_scan expected_rc expected_out)
  execute_process(COMMAND ${SCAN} ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL expected_rc OR NOT out STREQUAL expected_out)
    message(FATAL_ERROR "vorlix-scan ${ARGN}: status ${rc}, output '${out}' (${err}); "
                        "expected status ${expected_rc}, output '${expected_out}'")
  endif()
endfunction()

dump(hello -b 92 -d "Hello, World 123")
dump(full -b 92 --vers=7 -d "vorlix reads AZTEC: 0123456789.")
dump(qr -b 58 -d "not aztec")

expect_scan(0 "AZTEC:Hello, World 123\n" --modules ${WORK}/hello.txt)
expect_scan(0 "Hello, World 123\n" -q --modules ${WORK}/hello.txt)
expect_scan(0 "Hello, World 123\n" --raw --modules ${WORK}/hello.txt)
# several files: each line says which file it belongs to, in the order given
expect_scan(0 "${WORK}/hello.txt: AZTEC:Hello, World 123\n${WORK}/full.txt: AZTEC:vorlix reads AZTEC: 0123456789.\n"
            --modules ${WORK}/hello.txt ${WORK}/full.txt)
expect_scan(0 "${WORK}/full.txt: AZTEC:vorlix reads AZTEC: 0123456789.\n${WORK}/hello.txt: AZTEC:Hello, World 123\n"
            -j 2 --modules ${WORK}/full.txt ${WORK}/hello.txt)
expect_scan(0 "Hello, World 123\nvorlix reads AZTEC: 0123456789.\n"
            --raw --modules ${WORK}/hello.txt ${WORK}/full.txt)
expect_scan(4 "" --modules ${WORK}/qr.txt)
expect_scan(1 "" --modules ${WORK}/does-not-exist.txt)
expect_scan(1 "" ${WORK}/hello.txt)

# --json: one object per file with what the symbol says beyond its bytes
dump(eci7 -b 92 --eci=7 -d "Жизнь")
dump(sa -b 92 --structapp=2,3,LOT9 -d "middle part")
dump(init -b 92 --init -d "PROGRAM")
dump(rune -b 128 -d 200)
# one run per file: JSON brackets do not survive CMake's list commands
foreach(which eci7 sa init rune qr)
  execute_process(COMMAND ${SCAN} --json --modules ${WORK}/${which}.txt
                  OUTPUT_VARIABLE json_${which} RESULT_VARIABLE rc)
  set(expected_rc 0)
  if(which MATCHES "^qr$")
    set(expected_rc 4)
  endif()
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "vorlix-scan --json ${which}: status ${rc}: ${json_${which}}")
  endif()
endforeach()
foreach(check
    "eci7|\"text\":\"Жизнь\"" "eci7|\"identifier\":\"]z3\"" "eci7|\"eci\":[{\"eci\":7,\"start\":0}]"
    "eci7|\"bytes\":\"b6d8d7ddec\""
    "sa|\"structuredAppend\":{\"index\":2,\"count\":3,\"id\":\"LOT9\"}" "sa|\"text\":\"middle part\""
    "sa|\"identifier\":\"]z6\"" "init|\"readerInit\":true" "init|\"text\":\"PROGRAM\""
    "rune|\"kind\":\"rune\"" "rune|\"runeValue\":200" "rune|\"identifier\":\"]zC\""
    "qr|\"status\":\"nothing-found\"")
  string(FIND "${check}" "|" bar)
  string(SUBSTRING "${check}" 0 ${bar} which)
  math(EXPR from "${bar} + 1")
  string(SUBSTRING "${check}" ${from} -1 wanted)
  string(FIND "${json_${which}}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "vorlix-scan --json: ${which} lacks ${wanted}: ${json_${which}}")
  endif()
endforeach()
# every form gives what the JSON says: the text by its character set, the
# message without its structured-append header, a rune as its value, a
# reader-initialisation symbol read
expect_scan(0 "AZTEC:Жизнь\n" --modules ${WORK}/eci7.txt)
expect_scan(0 "AZTEC:middle part\n" --modules ${WORK}/sa.txt)
expect_scan(0 "middle part\n" --raw --modules ${WORK}/sa.txt)
expect_scan(0 "AZTEC:PROGRAM\n" --modules ${WORK}/init.txt)
expect_scan(0 "AZTEC:200\n" --modules ${WORK}/rune.txt)
expect_scan(0 "200\n" --raw --modules ${WORK}/rune.txt)
execute_process(COMMAND ${SCAN} --raw --modules ${WORK}/eci7.txt OUTPUT_FILE ${WORK}/eci7.raw RESULT_VARIABLE rc)
file(READ ${WORK}/eci7.raw raw HEX)
if(NOT rc EQUAL 0 OR NOT raw STREQUAL "b6d8d7ddec0a")
  message(FATAL_ERROR "vorlix-scan --raw eci7: status ${rc}, bytes ${raw}; expected b6d8d7ddec0a")
endif()
