# Blanks the reason of the first row of the chosen effect row limits that
# keeps the full stored width and fails unless the table generator then stops,
# naming that row.
# -DPYTHON=... -DGENERATOR=... -DLIMITS=... -DSCRATCH=...
if(NOT PYTHON OR NOT GENERATOR OR NOT LIMITS OR NOT SCRATCH)
  message(FATAL_ERROR "CheckRowReasons: set PYTHON, GENERATOR, LIMITS and SCRATCH")
endif()

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
file(READ "${LIMITS}" text)
string(REGEX MATCH "\n([A-Z0-9./ ]+[^ |])[ ]*\\|[^|\n]*\\|[^|\n]*\\| 16383 \\|[^|\n]*\\|[^|\n]*\\|[^|\n]*\\|[^\n]*"
       row "${text}")
if(NOT row)
  message(FATAL_ERROR "No row of the full stored width in ${LIMITS}")
endif()
set(name "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\\|[^|]*$" "| " blank "${row}")
string(REPLACE "${row}" "${blank}" text "${text}")
file(WRITE "${SCRATCH}/EffectRowLimits.txt" "${text}")
execute_process(COMMAND "${PYTHON}" "${GENERATOR}" --out "${SCRATCH}/out"
                        --limits "${SCRATCH}/EffectRowLimits.txt"
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "The generator took the row ${name} without a reason")
endif()
if(NOT errors MATCHES "row ${name} \\([a-z0-9]+\\) at the full stored width has no reason")
  message(FATAL_ERROR "The generator stopped without naming the row ${name}:\n${errors}")
endif()
message(STATUS "A full-width row without its reason (${name}) stops the generator")
