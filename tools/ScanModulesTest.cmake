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

expect_scan(0 "Hello, World 123\n" --modules ${WORK}/hello.txt)
expect_scan(0 "Hello, World 123" --raw --modules ${WORK}/hello.txt)
expect_scan(0 "Hello, World 123\nvorlix reads AZTEC: 0123456789.\n"
            --modules ${WORK}/hello.txt ${WORK}/full.txt)
expect_scan(4 "" --modules ${WORK}/qr.txt)
expect_scan(1 "" --modules ${WORK}/does-not-exist.txt)
expect_scan(1 "" ${WORK}/hello.txt)
